#include "app/game_scene.h"

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace app {

namespace {

// The park's ground and the camera that looks down on it at an angle, as on a phone.
void BuildGroundAndCamera(ph::Scene& scene) {
  ph::Node& ground = scene.CreateNode("Ground");
  ground.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(ph::MeshData::Plane({60, 60}), "ground"),
                                        ph::Material::Create({0.47f, 0.74f, 0.38f, 1}, "grass"));
  ph::Node& plaza = scene.CreateNode("Plaza");
  plaza.SetPosition({0, 0.05f, 0});
  plaza.AddComponent<ph::MeshRenderer>(
      ph::Mesh::Create(ph::MeshData::RoundedBox({8, 0.1f, 8}, 0.05f), "plaza"),
      ph::Material::Create({0.86f, 0.82f, 0.72f, 1}, "paving"));

  ph::Node& cam = scene.CreateNode("Main Camera");
  cam.SetPosition({0, 14, -12});
  cam.SetEulerAngles({50, 0, 0});
  cam.AddComponent<ph::Camera>().SetMain(true);
}

}  // namespace

void BuildGameScene(ph::Scene& scene) {
  // The park is built here, one builder per building.
  scene.CreateNode("Level");
  BuildGroundAndCamera(scene);
}

void RegisterGameScene(ph::Engine& engine) {
  engine.RegisterScene(kGameSceneName, BuildGameScene);
}

}  // namespace app
