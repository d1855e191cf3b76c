/*
 * Assembles the player and the camera rig from nodes and components. BuildPlayer puts the
 * controller and the movement on the root, lets BuildPlayerFigure hang simple meshes on a jointed
 * skeleton and add the animator, and then adds the components that work with them. BuildCameraRig
 * stands apart from this: it gives a rig node a tilted child camera and a target to follow.
 */
#include "player/player_builder.h"

#include <memory>
#include <string>

// The controller's implicit destructor needs the Bullet types it owns.
#include <btBulletCollisionCommon.h>

#include "platform/anim/animator.h"
#include "platform/anim/jointed_figure.h"
#include "platform/core/node.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_controller.h"
#include "player/character_animator_controller.h"
#include "player/footstep_anim_event_receiver.h"
#include "player/player.h"
#include "player/top_down_movement.h"

namespace player {

namespace {

constexpr float kFigureScale = 1.5f;
constexpr float kControllerRadius = 0.35f;
constexpr float kControllerHeight = 1.6f;
// The camera's place relative to the rig at zoom 1: behind and above, looking down.
// A 40-degree lens from further back: the park's middle framed as a 60-degree one from
// (0, 11, -9) framed it, without leaning the visitors at the screen's sides.
constexpr float kCameraFieldOfView = 40.0f;
// The offset and the pitch belong together: the line from the camera back to the rig slopes down
// by atan(17.4 / 14.3), about 50.6 degrees, so a pitch of 50 keeps the rig close to the middle of
// the screen. Changing one without the other moves the player off centre.
constexpr glm::vec3 kCameraOffset{0.0f, 17.4f, -14.3f};
constexpr float kCameraPitch = 50.0f;

struct Palette {
  std::shared_ptr<ph::Material> skin, shirt, trousers, shoes, cap;
};

// The materials are created at the first call and shared by every figure built afterwards, so
// altering one at run time recolours all of them.
const Palette& PlayerPalette() {
  static const Palette palette{
      ph::Material::Create({0.96f, 0.78f, 0.64f, 1}, "player skin"),
      ph::Material::Create({0.16f, 0.55f, 0.86f, 1}, "player shirt"),
      ph::Material::Create({0.18f, 0.22f, 0.36f, 1}, "player trousers"),
      ph::Material::Create({0.95f, 0.95f, 0.92f, 1}, "player shoes"),
      ph::Material::Create({0.98f, 0.56f, 0.18f, 1}, "player cap"),
  };
  return palette;
}

// A mesh part hung on a joint, centred `at` in the joint's space.
void Part(ph::Ref<ph::Node> joint, const char* name, ph::MeshData data,
          std::shared_ptr<ph::Material> material, const glm::vec3& at) {
  // An empty joint reference leaves the part out instead of failing the whole figure.
  if (!joint) return;
  ph::Node& part = joint->CreateChild(name);
  part.SetLocalPosition(at);
  part.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(std::move(data), name), std::move(material));
}

}  // namespace

PlayerFigure BuildPlayerFigure(ph::Node& root) {
  const Palette& c = PlayerPalette();
  ph::Node& model = root.CreateChild("Model");
  ph::FigureProportions p;
  p.scale = kFigureScale;
  const ph::JointedFigure figure = ph::BuildJointedFigure(model, p);
  // Lengths below are in the figure's units before scaling; the joints carry the scale in
  // their positions only, so parts are sized by hand.
  const float s = kFigureScale;
  // The shin is the rest of the hip height below the thigh, so both together add up to the hip
  // height whatever the proportions are. The forearm is sized here by a constant instead: 0.16 x
  // 1.5 = 0.24.
  const float spine = p.spine * s, thigh = p.thigh * s, shin = (p.hipHeight - p.thigh) * s;
  const float upperArm = p.upperArm * s, forearm = 0.16f * s;

  using ph::Joint;
  using ph::MeshData;
  Part(figure.Get(Joint::Hips), "Pelvis",
       MeshData::RoundedBox({0.30f * s, 0.12f * s, 0.18f * s}, 0.03f), c.trousers,
       {0, 0.02f * s, 0});
  // Centred half its length above the joint, the torso starts at the spine joint and ends exactly
  // `spine` above it.
  Part(figure.Get(Joint::Spine), "Torso", MeshData::RoundedBox({0.32f * s, spine, 0.2f * s}, 0.05f),
       c.shirt, {0, spine * 0.5f, 0});
  Part(figure.Get(Joint::Head), "HeadBall", MeshData::Sphere(0.13f * s, 16, 12), c.skin,
       {0, 0.14f * s, 0});
  Part(figure.Get(Joint::Head), "Cap", MeshData::Cylinder(0.135f * s, 0.07f * s, 16), c.cap,
       {0, 0.24f * s, 0});
  Part(figure.Get(Joint::Head), "Visor", MeshData::Box({0.2f * s, 0.02f * s, 0.12f * s}), c.cap,
       {0, 0.21f * s, 0.13f * s});
  // Limb parts hang down: centred at minus half the bone's length, they run from their own joint
  // towards the next. The upper arm and thigh capsules get 0.05 and 0.06 units more than the bone,
  // split evenly over both ends, so that they overlap their neighbours and a bent elbow or knee
  // shows no gap.
  for (bool left : {true, false}) {
    const Joint arm = left ? Joint::ArmL : Joint::ArmR;
    const Joint elbow = left ? Joint::ElbowL : Joint::ElbowR;
    const Joint leg = left ? Joint::LegL : Joint::LegR;
    const Joint knee = left ? Joint::KneeL : Joint::KneeR;
    Part(figure.Get(arm), "UpperArm", MeshData::Capsule(0.05f * s, upperArm + 0.05f * s, 8, 4),
         c.shirt, {0, -upperArm * 0.5f, 0});
    Part(figure.Get(elbow), "Forearm", MeshData::Capsule(0.045f * s, forearm, 8, 4), c.skin,
         {0, -forearm * 0.5f, 0});
    Part(figure.Get(leg), "Thigh", MeshData::Capsule(0.065f * s, thigh + 0.06f * s, 8, 4),
         c.trousers, {0, -thigh * 0.5f, 0});
    Part(figure.Get(knee), "Shin", MeshData::Capsule(0.055f * s, shin, 8, 4), c.trousers,
         {0, -shin * 0.5f, 0});
    // Half the shoe's height of 0.06 is 0.03, so lifting its centre by 0.03 from the shin's end
    // sets the sole level with that end. The shift in z moves the toe out to the side the visor
    // points to.
    Part(figure.Get(knee), "Shoe", MeshData::RoundedBox({0.1f * s, 0.06f * s, 0.18f * s}, 0.02f),
         c.shoes, {0, -shin + 0.03f * s, 0.03f * s});
  }

  PlayerFigure out;
  out.model = ph::Ref<ph::Node>(model);
  // The animator is added before the footstep receiver, so the receiver's first lookup on this
  // node can already find it.
  out.animator = ph::Ref<ph::Animator>(model.AddComponent<ph::Animator>());
  model.AddComponent<FootstepAnimEventReceiver>();

  // The shadow is a child of the root and not of the model, so moving the model node leaves it on
  // the ground. The lift of 0.02 keeps it out of the ground's own plane, where the two surfaces
  // would flicker.
  ph::Node& shadow = root.CreateChild("Shadow");
  shadow.SetLocalPosition({0, 0.02f, 0});
  out.shadow = ph::Ref<ph::SpriteRenderer>(
      shadow.AddComponent<ph::SpriteRenderer>(glm::vec4(0, 0, 0, 0.35f), glm::vec2(0.9f, 0.9f)));
  return out;
}

Player& BuildPlayer(ph::Node& root) {
  auto& controller = root.AddComponent<ph::CharacterController>();
  controller.SetRadius(kControllerRadius);
  controller.SetHeight(kControllerHeight);
  // A centre at half the height, 0.8, makes the controller reach from 0 to 1.6 above the root, so
  // the root's position is the point where the feet stand.
  controller.SetCenter({0, kControllerHeight * 0.5f, 0});
  // Components come after the ones they look up: the movement needs the controller above, and
  // Player needs the movement.
  root.AddComponent<TopDownMovement>();
  BuildPlayerFigure(root);
  root.AddComponent<CharacterAnimatorController>();
  return root.AddComponent<Player>();
}

CameraController& BuildCameraRig(ph::Node& rig, ph::Ref<ph::Node> target) {
  ph::Node& camera = rig.CreateChild("Camera");
  camera.SetLocalPosition(kCameraOffset);
  camera.SetLocalEulerAngles({kCameraPitch, 0, 0});
  auto& lens = camera.AddComponent<ph::Camera>();
  // Code that asks for ph::Camera::Main(), such as the labels above targets, gets this lens.
  lens.SetMain(true);
  lens.SetFieldOfView(kCameraFieldOfView);
  auto& controller = rig.AddComponent<CameraController>();
  controller.SetCamera(ph::Ref<ph::Node>(camera));
  controller.SetTarget(target);
  // Starts the rig at the target, so that it does not first have to travel there; with no target
  // it stays where it was placed.
  if (target) rig.SetPosition(target->Position());
  return controller;
}

}  // namespace player
