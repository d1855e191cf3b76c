#include "park/ride_builder.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "park/attraction.h"
#include "park/attraction_part_rotating.h"
#include "park/money_keeper.h"
#include "park/money_pile_builder.h"
#include "park/path_following_attraction.h"
#include "park/path_trolley.h"
#include "park/queue_builder.h"
#include "park/rounded_mesh.h"
#include "park/safety_belt.h"
#include "park/safety_belts_controller.h"
#include "park/spinning_attraction.h"
#include "park/swinging_attraction.h"
#include "park/upgrade_man.h"
#include "park/upgrade_station_builder.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/path/vertex_path.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/icons.h"

namespace park {

namespace {

using MaterialPtr = std::shared_ptr<ph::Material>;

MaterialPtr Paint(const glm::vec4& colour, const std::string& name) {
  return ph::Material::Create(colour, name);
}

// A piece of the model: a mesh on its own child node.
ph::Node& Piece(ph::Node& parent, const std::string& name, std::shared_ptr<ph::Mesh> mesh,
                const MaterialPtr& material, const glm::vec3& at,
                const glm::vec3& euler = glm::vec3(0.0f)) {
  ph::Node& node = parent.CreateChild(name);
  node.SetLocalPosition(at);
  node.SetLocalEulerAngles(euler);
  node.AddComponent<ph::MeshRenderer>(std::move(mesh), material);
  return node;
}

ph::Node& Piece(ph::Node& parent, const std::string& name, ph::MeshData mesh,
                const MaterialPtr& material, const glm::vec3& at,
                const glm::vec3& euler = glm::vec3(0.0f)) {
  return Piece(parent, name, ph::Mesh::Create(std::move(mesh), name), material, at, euler);
}

// A seat's rounded pad: smooth up close, one step of bevel once it is small on screen (its
// bevel is then two or three pixels wide) and a chamfered box when it is smaller still; 588,
// 108 and 44 faces. A ride's seats share it, so they are drawn together.
std::shared_ptr<ph::Mesh> SeatPad(const char* name, const glm::vec3& size) {
  constexpr float kBevel = 0.06f;
  auto mesh = ph::Mesh::Create(ph::MeshData::RoundedBox(size, kBevel), name);
  mesh->AddLod(ph::Mesh::Create(ph::MeshData::RoundedBox(size, kBevel, 1), name), 48);
  mesh->AddLod(ph::Mesh::Create(ph::MeshData::ChamferedBox(size, kBevel), name), 20);
  return mesh;
}

// Turns +z onto the segment from a to b, keeping its up as near +y as it allows.
glm::quat AlongSegment(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 dir = glm::normalize(b - a);
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return ph::LookRotation(dir, up);
}

// A bar from a to b (parent's space): a box of `thickness` along the segment.
ph::Node& Beam(ph::Node& parent, const std::string& name, const glm::vec3& a, const glm::vec3& b,
               float thickness, const MaterialPtr& material) {
  ph::Node& node = parent.CreateChild(name);
  node.SetLocalPosition((a + b) * 0.5f);
  node.SetLocalRotation(AlongSegment(a, b));
  node.AddComponent<ph::MeshRenderer>(
      ph::Mesh::Create(ph::MeshData::Box({thickness, thickness, glm::length(b - a)}), name),
      material);
  return node;
}

// The same bar put into `into` instead, for bars that never move apart: a software rasteriser
// pays for every draw call, and a track of 150 bars each of its own mesh drew 150 of them.
void AppendBeam(ph::MeshData& into, const glm::vec3& a, const glm::vec3& b, float thickness) {
  const glm::mat4 at =
      glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(AlongSegment(a, b));
  into.Append(ph::MeshData::Box({thickness, thickness, glm::length(b - a)}), at, false);
}

struct Palette {
  MaterialPtr seat = Paint({0.95f, 0.85f, 0.30f, 1}, "ride seat");
  MaterialPtr bar = Paint({0.85f, 0.15f, 0.15f, 1}, "lap bar");
  MaterialPtr steel = Paint({0.62f, 0.66f, 0.72f, 1}, "ride steel");
};

// Every ride's seats are of these, so all the park's seats are drawn together.
struct SeatMeshes {
  std::shared_ptr<ph::Mesh> cushion = SeatPad("Cushion", {0.8f, 0.16f, 0.6f});
  std::shared_ptr<ph::Mesh> back = SeatPad("Back", {0.8f, 0.7f, 0.14f});
  std::shared_ptr<ph::Mesh> lapBar =
      ph::Mesh::Create(ph::MeshData::Cylinder(0.05f, 0.84f, 10), "LapBar");
};

const SeatMeshes& Seats() {
  static const SeatMeshes m;
  return m;
}

// A seat whose origin is where the rider's feet go; it faces +z. Its lap bar is hinged at
// the left armrest and lies across the lap when closed; open, it points up.
SafetyBelt& BuildSeat(ph::Node& seat, const Palette& paint) {
  Piece(seat, "Cushion", Seats().cushion, paint.seat, {0, 0.55f, -0.05f});
  Piece(seat, "Back", Seats().back, paint.seat, {0, 0.9f, -0.36f});
  ph::Node& hinge = seat.CreateChild("LapBarHinge");
  hinge.SetLocalPosition({-0.42f, 0.95f, 0.22f});
  Piece(hinge, "LapBar", Seats().lapBar, paint.bar, {0.42f, 0, 0}, {0, 0, 90});
  return hinge.AddComponent<SafetyBelt>();
}

// What every ride has around it. The attraction is added by the caller inside the build batch
// and finished here: queue, pile, station, exit, particle, bars and the wiring of its events.
void FinishRide(ph::Node& node, Attraction& ride, const RideSurroundings& around,
                std::vector<ph::Ref<ph::Node>> seats, std::vector<ph::Ref<SafetyBelt>> belts,
                std::vector<ph::Ref<ph::Node>> parts) {
  const std::string& name = node.Name();
  ph::Node& queueNode = node.CreateChild(name + "Queue");
  queueNode.SetLocalPosition(around.queueOffset);
  QueueLayout layout;
  layout.slotsPerLevel = around.queueSlotsPerLevel;
  layout.spacing = around.queueSpacing;
  layout.interactType = CustomerQueue::InteractType::FromInventoryTaking;
  CustomerQueue& queue = BuildCustomerQueue(queueNode, layout);

  ph::Node& pileNode = node.CreateChild(name + "Pile");
  pileNode.SetLocalPosition(around.pileOffset);
  MoneyKeeper& pile = BuildMoneyPile(pileNode);

  ph::Node& stationNode = node.CreateChild(name + "Upgrades");
  stationNode.SetLocalPosition(around.stationOffset);
  UpgradeMan& station = BuildUpgradeStation(stationNode);

  ph::Node& exit = node.CreateChild(name + "Exit");
  exit.SetLocalPosition(around.exitOffset);
  exit.SetLocalEulerAngles({0, 180, 0});

  ph::ParticleSettings dust;
  dust.count = 24;
  dust.colors = {{0.95f, 0.92f, 0.85f, 1}, {1.0f, 0.84f, 0.25f, 1}};
  auto& particle = node.CreateChild(name + "BuildParticle").AddComponent<ph::ParticleSystem>(dust);

  ride.SetQueue(ph::Ref<CustomerQueue>(queue));
  ride.SetMoneyKeeper(ph::Ref<MoneyKeeper>(pile));
  ride.SetUpgradeMan(ph::Ref<UpgradeMan>(station));
  ride.SetPlaces(std::move(seats));
  ride.SetExitPoint(ph::Ref<ph::Node>(exit));
  ride.SetBuildParticle(ph::Ref<ph::ParticleSystem>(particle));
  ride.SetAttractionParts(std::move(parts));
  ride.QueueUpgrade().Name = "BIGGER QUEUE";
  ride.QueueUpgrade().Description = "Room for more riders in line";
  ride.QueueUpgrade().Icon = ph::ui::Icons::Get("queue");
  ride.DurationUpgrade().Name = "FASTER RIDE";
  ride.DurationUpgrade().Description = "Each ride takes less time";
  ride.DurationUpgrade().Icon = ph::ui::Icons::Get("gear");

  auto& belts_ = node.AddComponent<SafetyBeltsController>();
  belts_.SetSafetyBelts(std::move(belts));
  // The bars drop while the ride waits its last second and lift when it ends.
  ph::Ref<SafetyBeltsController> controller(belts_);
  ride.OnReady()
      .Subscribe([controller] {
        if (controller) controller->CloseSafetBelts();
      })
      .Release();
  ride.OnInactive()
      .Subscribe([controller] {
        if (controller) controller->OpenSafetBelts();
      })
      .Release();
}

// A ride while it is built: its paint, the parts that appear one by one when it is bought, its
// seats and their lap bars. Nothing of it is set up until Finish has put the whole ride
// together (one build batch).
class RideModel {
 public:
  explicit RideModel(ph::Node& node) : _node(node), _batch(node.GetEngine()) {}

  // A seat facing `yaw` with its lap bar, at `at` in the parent's space.
  ph::Node& AddSeat(ph::Node& parent, const std::string& name, const glm::vec3& at, float yaw) {
    ph::Node& seat = parent.CreateChild(name);
    seat.SetLocalPosition(at);
    seat.SetLocalEulerAngles({0, yaw, 0});
    _belts.emplace_back(BuildSeat(seat, paint));
    _seats.emplace_back(seat);
    return seat;
  }

  // The attraction, added by the caller, gets its surroundings, seats, bars and parts.
  void Finish(Attraction& ride, const RideSurroundings& around) {
    FinishRide(_node, ride, around, std::move(_seats), std::move(_belts), std::move(parts));
    _batch.Add(_node);
  }

  const Palette paint;
  std::vector<ph::Ref<ph::Node>> parts;

 private:
  ph::Node& _node;
  ph::Engine::BuildBatch _batch;
  std::vector<ph::Ref<ph::Node>> _seats;
  std::vector<ph::Ref<SafetyBelt>> _belts;
};

}  // namespace

SpinningAttraction& BuildSpinningRide(ph::Node& node, const RideSurroundings& around) {
  RideModel model(node);
  const auto base = Paint({0.35f, 0.55f, 0.95f, 1}, "spinner base");
  const auto pole = Paint({0.98f, 0.95f, 0.9f, 1}, "spinner pole");
  const auto crown = Paint({0.95f, 0.35f, 0.55f, 1}, "spinner crown");
  const glm::vec4 carColours[] = {{0.95f, 0.3f, 0.3f, 1},
                                  {0.3f, 0.75f, 0.4f, 1},
                                  {0.98f, 0.6f, 0.15f, 1},
                                  {0.6f, 0.4f, 0.9f, 1}};
  model.parts.emplace_back(
      Piece(node, "Platform", ph::MeshData::Cylinder(3.4f, 0.3f, 32), base, {0, 0.15f, 0}));
  model.parts.emplace_back(
      Piece(node, "Pole", ph::MeshData::Cylinder(0.3f, 4.4f, 16), pole, {0, 2.2f, 0}));
  ph::Node& pivot = node.CreateChild("SpinPivot");
  model.parts.emplace_back(pivot);
  const auto carMesh = ph::Mesh::Create(ph::MeshData::Cylinder(0.75f, 0.55f, 20), "Car");
  for (int i = 0; i < 4; ++i) {
    const float yaw = 90.0f * static_cast<float>(i);
    ph::Node& arm = pivot.CreateChild("Arm" + std::to_string(i));
    arm.SetLocalEulerAngles({0, yaw, 0});
    Beam(arm, "ArmBeam", {0, 3.9f, 0}, {0, 2.2f, 2.5f}, 0.16f, model.paint.steel);
    Beam(arm, "Hanger", {0, 2.2f, 2.5f}, {0, 1.0f, 2.5f}, 0.08f, model.paint.steel);
    const auto car = Paint(carColours[i], "spinner car " + std::to_string(i));
    Piece(arm, "Car", carMesh, car, {0, 0.55f, 2.5f});
    // Riders look outward, into the turn.
    model.AddSeat(arm, "Seat" + std::to_string(i), {0, 0.35f, 2.5f}, 0);
  }
  ph::Node& top = Piece(node, "Crown", ph::MeshData::Cone(1.3f, 0.9f, 12), crown, {0, 4.6f, 0});
  Piece(top, "CrownBall", ph::MeshData::Sphere(0.3f, 12, 8), pole, {0, 0.7f, 0});
  const auto flag = ph::Mesh::Create(ph::MeshData::Box({0.12f, 0.4f, 0.3f}), "Flag");
  for (int i = 0; i < 6; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
    Piece(top, "Flag" + std::to_string(i), flag, pole,
          {1.2f * std::cos(a), 0.1f, 1.2f * std::sin(a)});
  }
  model.parts.emplace_back(top);

  auto& ride = node.AddComponent<SpinningAttraction>();
  ride.SetRotatePivot(ph::Ref<ph::Node>(pivot));
  ride.SetRotateAxis({0, -1, 0});
  ride.SetTurnsCount(3);
  auto& spinTop = top.AddComponent<AttractionPartRotating>();
  spinTop.SetAttraction(ph::Ref<Attraction>(ride));
  spinTop.SetRotateAxis({0, 1, 0});
  spinTop.SetTurnsCount(2);
  ph::Ref<AttractionPartRotating> spinRef(spinTop);
  ride.OnActive()
      .Subscribe([spinRef] {
        if (spinRef) spinRef->StartRotating();
      })
      .Release();
  model.Finish(ride, around);
  return ride;
}

SwingingAttraction& BuildSwingingRide(ph::Node& node, const RideSurroundings& around) {
  RideModel model(node);
  const auto frame = Paint({0.55f, 0.36f, 0.22f, 1}, "boat frame");
  const auto hull = Paint({0.72f, 0.28f, 0.18f, 1}, "boat hull");
  const auto deck = Paint({0.93f, 0.80f, 0.55f, 1}, "boat deck");
  const auto sail = Paint({0.97f, 0.96f, 0.92f, 1}, "boat sail");
  const float axleY = 5.2f;
  // Two A-frames, one each side of the hull, and the axle between them.
  for (float z : {-1.6f, 1.6f}) {
    ph::Node& a = node.CreateChild(z < 0 ? "FrameBack" : "FrameFront");
    Beam(a, "LegLeft", {-2.6f, 0, z}, {0, axleY, z}, 0.28f, frame);
    Beam(a, "LegRight", {2.6f, 0, z}, {0, axleY, z}, 0.28f, frame);
    Beam(a, "Brace", {-1.3f, axleY / 2, z}, {1.3f, axleY / 2, z}, 0.2f, frame);
    model.parts.emplace_back(a);
  }
  model.parts.emplace_back(
      Beam(node, "Axle", {0, axleY, -1.8f}, {0, axleY, 1.8f}, 0.22f, model.paint.steel));
  ph::Node& pivot = node.CreateChild("SwingPivot");
  pivot.SetLocalPosition({0, axleY, 0});
  Beam(pivot, "ArmBack", {0, 0, -1.0f}, {0, -3.6f, -0.8f}, 0.14f, model.paint.steel);
  Beam(pivot, "ArmFront", {0, 0, 1.0f}, {0, -3.6f, 0.8f}, 0.14f, model.paint.steel);
  Piece(pivot, "Hull", RoundedBoxMesh("Hull", {4.4f, 1.0f, 1.7f}, 0.35f), hull, {0, -4.1f, 0});
  Piece(pivot, "Bow", ph::MeshData::Cone(0.75f, 1.1f, 4), hull, {2.6f, -3.9f, 0}, {0, 0, -90});
  Piece(pivot, "Stern", RoundedBoxMesh("Stern", {0.8f, 1.2f, 1.7f}, 0.3f), hull, {-2.3f, -3.6f, 0});
  Piece(pivot, "Deck", ph::MeshData::Box({4.2f, 0.08f, 1.5f}), deck, {0, -3.58f, 0});
  Piece(pivot, "Mast", ph::MeshData::Cylinder(0.07f, 2.2f, 8), deck, {0, -2.5f, -0.7f});
  Piece(pivot, "Sail", ph::MeshData::Box({1.1f, 1.2f, 0.04f}), sail, {0.2f, -2.2f, -0.72f});
  model.parts.emplace_back(pivot);
  // Four riders along the deck, facing the front of the park (-z).
  for (int i = 0; i < 4; ++i)
    model.AddSeat(pivot, "Seat" + std::to_string(i), {-1.5f + static_cast<float>(i), -3.78f, 0.2f},
                  180);

  auto& ride = node.AddComponent<SwingingAttraction>();
  ride.SetRotatePivot(ph::Ref<ph::Node>(pivot));
  ride.SetLoops(3);
  ride.SetSwingAngle(60);
  model.Finish(ride, around);
  return ride;
}

PathFollowingAttraction& BuildTrackRide(ph::Node& node, const RideSurroundings& around) {
  RideModel model(node);
  const auto rail = Paint({0.85f, 0.2f, 0.25f, 1}, "track rail");
  const auto sleeper = Paint({0.45f, 0.32f, 0.22f, 1}, "track sleeper");
  const auto post = Paint({0.92f, 0.92f, 0.95f, 1}, "track post");
  const glm::vec4 trolleyColours[] = {
      {0.2f, 0.55f, 0.95f, 1}, {0.98f, 0.75f, 0.15f, 1}, {0.3f, 0.8f, 0.45f, 1}};

  // A stadium of two straights and two half circles, climbing over a hill on the far
  // straight; in the ride's own space (the ride's node is not rotated).
  const float halfStraight = 3.2f, radius = 2.6f;
  std::vector<glm::vec3> local;
  const int perStraight = 10, perBend = 12;
  auto height = [&](float x, bool far) {
    const float base = 0.7f;
    if (!far) return base;
    const float u = (x + halfStraight) / (2 * halfStraight);
    return base + 1.6f * std::sin(glm::pi<float>() * u);
  };
  for (int i = 0; i < perStraight; ++i) {  // near straight, -x to +x at z = -radius
    const float x = -halfStraight + 2 * halfStraight * static_cast<float>(i) / perStraight;
    local.push_back({x, height(x, false), -radius});
  }
  for (int i = 0; i < perBend; ++i) {  // the right bend
    const float a = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / perBend;
    local.push_back({halfStraight + radius * std::cos(a), 0.7f, radius * std::sin(a)});
  }
  for (int i = 0; i < perStraight; ++i) {  // far straight, +x to -x, over the hill
    const float x = halfStraight - 2 * halfStraight * static_cast<float>(i) / perStraight;
    local.push_back({x, height(x, true), radius});
  }
  for (int i = 0; i < perBend; ++i) {  // the left bend
    const float a = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / perBend;
    local.push_back({-halfStraight + radius * std::cos(a), 0.7f, radius * std::sin(a)});
  }
  std::vector<glm::vec3> world;
  for (const glm::vec3& p : local) world.push_back(node.Position() + p);
  auto path = std::make_shared<ph::VertexPath>(world, true);

  // Rails, sleepers and posts: one mesh of three parts, one draw call each.
  ph::MeshData rails, sleepers, posts;
  for (size_t i = 0; i < local.size(); ++i) {
    const glm::vec3 a = local[i], b = local[(i + 1) % local.size()];
    const glm::vec3 along = glm::normalize(b - a);
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), along)) * 0.36f;
    AppendBeam(rails, a + side, b + side, 0.09f);
    AppendBeam(rails, a - side, b - side, 0.09f);
    AppendBeam(sleepers, a - side * 1.35f - glm::vec3(0, 0.06f, 0),
               a + side * 1.35f - glm::vec3(0, 0.06f, 0), 0.1f);
    if (i % 3 == 0) AppendBeam(posts, {a.x, 0, a.z}, a - glm::vec3(0, 0.08f, 0), 0.12f);
  }
  ph::MeshData trackMesh;
  for (const ph::MeshData* part : {&rails, &sleepers, &posts}) trackMesh.Append(*part);
  ph::Node& track = node.CreateChild("Track");
  track.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(std::move(trackMesh), "Track"),
                                       std::vector<MaterialPtr>{rail, sleeper, post});
  model.parts.emplace_back(track);

  std::vector<ph::Ref<PathTrolley>> trolleys;
  const auto wheel = ph::Mesh::Create(ph::MeshData::Cylinder(0.12f, 0.08f, 10), "Wheel");
  const auto trolleyBody = RoundedBoxMesh("Body", {1.0f, 0.45f, 1.6f}, 0.15f);
  for (int i = 0; i < 3; ++i) {
    ph::Node& t = node.CreateChild("Trolley" + std::to_string(i));
    const auto body = Paint(trolleyColours[i], "trolley " + std::to_string(i));
    Piece(t, "Body", trolleyBody, body, {0, 0.3f, 0});
    Piece(t, "Nose", ph::MeshData::Sphere(0.25f, 10, 6), model.paint.steel, {0, 0.35f, 0.85f});
    for (int w = 0; w < 4; ++w)
      Piece(t, "Wheel", wheel, model.paint.steel,
            {w < 2 ? -0.42f : 0.42f, 0.08f, w % 2 ? 0.5f : -0.5f}, {0, 0, 90});
    model.AddSeat(t, "SeatFront" + std::to_string(i), {0, 0.0f, 0.35f}, 0);
    model.AddSeat(t, "SeatBack" + std::to_string(i), {0, 0.1f, -0.4f}, 0);
    auto& trolley = t.AddComponent<PathTrolley>();
    trolley.SetPath(path);
    trolley.SetStartOffset(static_cast<float>(i) / 3.0f);
    trolleys.emplace_back(trolley);
    model.parts.emplace_back(t);
  }

  auto& ride = node.AddComponent<PathFollowingAttraction>();
  ride.SetPathTrolleys(std::move(trolleys));
  ride.SetLoops(2);
  ride.SetEase(ph::Ease::InOutSine);
  model.Finish(ride, around);
  return ride;
}

}  // namespace park
