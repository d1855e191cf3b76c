/*
 * Builds the bus out of simple shapes and registers it as a template. The materials and the mesh
 * are made once, at first use, and shared by the buses built afterwards. The model and the shadow
 * are children of the root, so both follow when the Bus component moves it.
 */
#include "park/bus_builder.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "park/bus.h"
#include "park/rounded_mesh.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace park {

namespace {

using MaterialPtr = std::shared_ptr<ph::Material>;

struct BusLook {
  MaterialPtr body, stripe, glass, roof, tyre, hub, light;
};

const BusLook& Look() {
  static const BusLook look{
      ph::Material::Create({0.98f, 0.76f, 0.16f, 1}, "bus body"),
      ph::Material::Create({0.86f, 0.28f, 0.22f, 1}, "bus stripe"),
      ph::Material::Create({0.22f, 0.36f, 0.52f, 1}, "bus glass"),
      ph::Material::Create({0.95f, 0.95f, 0.92f, 1}, "bus roof"),
      ph::Material::Create({0.14f, 0.14f, 0.16f, 1}, "bus tyre"),
      ph::Material::Create({0.70f, 0.70f, 0.72f, 1}, "bus hub"),
      ph::Material::Create({1.0f, 0.97f, 0.75f, 1}, "bus light", ph::Shading::Unlit),
  };
  return look;
}

// The whole bus as one mesh, a part for each of its materials (in BusLook's order), so that
// every bus on the road is drawn by the same seven calls.
ph::MeshData BusMesh(int roundSegments) {
  using ph::MeshData;
  // 2.3 wide, 6 long, about 2.6 tall; the body sits above the wheels.
  const float w = 2.3f, l = 6.0f, h = 2.0f, lift = 0.45f;
  // The right-hand matrix acts first: a piece turns about its own centre, then moves to its place.
  auto at = [](const glm::vec3& p, const glm::vec3& euler = glm::vec3(0)) {
    return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(ph::EulerToQuat(euler));
  };
  MeshData body, stripe, glass, roof, tyre, hub, light;
  // The box is centred on its position, so its middle goes half the height above the lift: 0.45 +
  // 1 = 1.45, and the body spans 0.45 to 2.45.
  body.Append(RoundedOrChamfered({w, h, l}, 0.25f, roundSegments), at({0, lift + h / 2, 0}));
  stripe.Append(MeshData::Box({w + 0.04f, 0.22f, l - 0.3f}), at({0, lift + 0.55f, 0}));
  roof.Append(RoundedOrChamfered({w - 0.2f, 0.18f, l - 0.6f}, 0.08f, roundSegments),
              at({0, lift + h + 0.05f, 0}));
  // Side windows in a band, the windscreen at the front (+z), a rear window.
  for (float side : {-1.0f, 1.0f})
    glass.Append(MeshData::Box({0.05f, 0.7f, l - 1.2f}),
                 at({side * (w / 2 + 0.005f), lift + h - 0.55f, -0.2f}), false);
  glass.Append(MeshData::Box({w - 0.3f, 0.95f, 0.05f}), at({0, lift + h - 0.65f, l / 2 + 0.005f}),
               false);
  glass.Append(MeshData::Box({w - 0.6f, 0.6f, 0.05f}), at({0, lift + h - 0.55f, -l / 2 - 0.005f}),
               false);
  for (float side : {-1.0f, 1.0f})
    light.Append(MeshData::Sphere(0.13f, 10, 6),
                 at({side * (w / 2 - 0.35f), lift + 0.4f, l / 2 + 0.02f}), false);
  for (float z : {-l / 2 + 1.1f, l / 2 - 1.1f})
    for (float side : {-1.0f, 1.0f}) {
      // The 90 degree turn lays the cylinder's axis across the bus. Radius and centre height are
      // both 0.45, so the tyre just touches the ground at y = 0.
      tyre.Append(MeshData::Cylinder(0.45f, 0.32f, 16),
                  at({side * (w / 2 - 0.1f), 0.45f, z}, {0, 0, 90}), false);
      // 0.02 longer than the tyre, so the hub shows 0.01 beyond each of its faces.
      hub.Append(MeshData::Cylinder(0.2f, 0.34f, 10),
                 at({side * (w / 2 - 0.1f), 0.45f, z}, {0, 0, 90}), false);
    }
  MeshData bus;
  // This order must match the material list in BuildBus: glass, the third part, takes the third
  // material.
  for (const MeshData* part : {&body, &stripe, &glass, &roof, &tyre, &hub, &light})
    bus.Append(*part);
  return bus;
}

const std::shared_ptr<ph::Mesh>& SharedBusMesh() {
  static const auto mesh = WithRoundingStandIns("Bus", 0.08f, BusMesh);
  return mesh;
}

}  // namespace

void BuildBus(ph::Node& root) {
  const BusLook& c = Look();
  ph::Node& model = root.CreateChild("Model");
  model.AddComponent<ph::MeshRenderer>(
      SharedBusMesh(),
      std::vector<MaterialPtr>{c.body, c.stripe, c.glass, c.roof, c.tyre, c.hub, c.light});
  ph::Node& shadow = root.CreateChild("Shadow");
  // Raised a little so that the shadow does not flicker against the ground. Its size repeats the
  // 2.3 by 6 of BusMesh plus a rim of 0.3 on each side, so a resized body needs a change here too.
  shadow.SetLocalPosition({0, 0.02f, 0});
  shadow.AddComponent<ph::SpriteRenderer>(glm::vec4(0, 0, 0, 0.3f),
                                          glm::vec2(2.3f + 0.6f, 6.0f + 0.6f));
  root.AddComponent<Bus>();
}

void RegisterBusTemplate(ph::Engine& engine) {
  // BusSpawner looks the bus up by name; a pass that runs before this logs an error and sends no
  // bus.
  engine.RegisterTemplate(ph::Template{std::string(kBusTemplateName), BuildBus});
}

}  // namespace park
