/*
 * Assembles a complete upgrade station below a given node: a jointed attendant dressed in simple
 * meshes, a translucent disc on the ground, a trigger sphere and the UpgradeMan that ties them
 * together. Materials, body meshes and discs live in function statics, made on first use and
 * shared by later stations. One set of proportions drives the skeleton, the mesh sizes and the
 * offsets of the parts, so these have to be changed together. The attendant is built before the
 * UpgradeMan is added, because its Awake searches the children for the animator.
 */
#include "park/upgrade_station_builder.h"

#include <map>
#include <memory>

#include "park/rounded_mesh.h"
#include "park/separate_trigger.h"
#include "park/upgrade_man.h"
#include "platform/anim/animator.h"
#include "platform/anim/jointed_figure.h"
#include "platform/core/node.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace park {

namespace {

using MaterialPtr = std::shared_ptr<ph::Material>;

struct Uniform {
  MaterialPtr skin, vest, shirt, trousers, cap, mark;
};

// The initialisers follow the member order of Uniform; since the members share one type, swapping
// two would compile and simply dress the figure wrongly.
const Uniform& Colours() {
  static const Uniform u{
      ph::Material::Create({0.90f, 0.72f, 0.58f, 1}, "attendant skin"),
      ph::Material::Create({0.18f, 0.62f, 0.42f, 1}, "attendant vest"),
      ph::Material::Create({0.97f, 0.97f, 0.95f, 1}, "attendant shirt"),
      ph::Material::Create({0.20f, 0.24f, 0.30f, 1}, "attendant trousers"),
      ph::Material::Create({0.18f, 0.62f, 0.42f, 1}, "attendant cap"),
      ph::Material::Create({0.36f, 0.86f, 0.56f, 0.45f}, "upgrade zone", ph::Shading::Unlit),
  };
  u.mark->SetDecalLayer(1);  // a disc on the ground
  return u;
}

void Part(ph::Ref<ph::Node> joint, const char* name, std::shared_ptr<ph::Mesh> mesh,
          const MaterialPtr& material, const glm::vec3& at) {
  // A joint the figure lacks just leaves its part out. The part is a child of the joint, so it
  // follows when the animator turns that joint.
  if (!joint) return;
  ph::Node& part = joint->CreateChild(name);
  part.SetLocalPosition(at);
  part.AddComponent<ph::MeshRenderer>(std::move(mesh), material);
}

// Called for both the meshes and the skeleton, so the two agree on size. Without knees each leg is
// one straight capsule hung from its leg joint, and no shin part is needed.
ph::FigureProportions AttendantProportions() {
  ph::FigureProportions p;
  p.scale = 1.45f;
  p.knees = false;
  return p;
}

// Every attendant wears the same meshes, so the park's stations are drawn together.
struct AttendantMeshes {
  std::shared_ptr<ph::Mesh> pelvis, shirt, vest, head, cap, visor, upperArm, forearm, leg;
};

const AttendantMeshes& Meshes() {
  static const AttendantMeshes m = [] {
    using ph::MeshData;
    const ph::FigureProportions p = AttendantProportions();
    // Turns the proportions into scaled lengths; with a scale of 1.45 the forearm is 0.16 * 1.45 =
    // 0.232. BuildAttendant repeats these formulas to place the parts, so a length changed here
    // must be changed there too, or parts will gap or overlap at the joints.
    const float s = p.scale, spine = p.spine * s, leg = p.hipHeight * s;
    const float upperArm = p.upperArm * s, forearm = 0.16f * s;
    return AttendantMeshes{
        RoundedBoxMesh("Pelvis", {0.3f * s, 0.12f * s, 0.18f * s}, 0.03f),
        RoundedBoxMesh("Shirt", {0.31f * s, spine, 0.19f * s}, 0.05f),
        RoundedBoxMesh("Vest", {0.33f * s, spine * 0.8f, 0.21f * s}, 0.05f),
        ph::Mesh::Create(MeshData::Sphere(0.13f * s, 14, 10), "HeadBall"),
        ph::Mesh::Create(MeshData::Cylinder(0.135f * s, 0.08f * s, 14), "Cap"),
        ph::Mesh::Create(MeshData::Box({0.2f * s, 0.02f * s, 0.12f * s}), "Visor"),
        ph::Mesh::Create(MeshData::Capsule(0.05f * s, upperArm + 0.05f * s, 8, 3), "UpperArm"),
        ph::Mesh::Create(MeshData::Capsule(0.045f * s, forearm, 8, 3), "Forearm"),
        ph::Mesh::Create(MeshData::Capsule(0.06f * s, leg, 8, 3), "Leg"),
    };
  }();
  return m;
}

void BuildAttendant(ph::Node& root) {
  const Uniform& c = Colours();
  const AttendantMeshes& m = Meshes();
  // The figure gets a node of its own, so the animator's search for joints starts there and does
  // not run through the shadow, the zone mark or the trigger.
  ph::Node& model = root.CreateChild("Attendant");
  const ph::FigureProportions p = AttendantProportions();
  const ph::JointedFigure figure = ph::BuildJointedFigure(model, p);
  const float s = p.scale, spine = p.spine * s, leg = p.hipHeight * s;
  const float upperArm = p.upperArm * s, forearm = 0.16f * s;
  using ph::Joint;
  Part(figure.Get(Joint::Hips), "Pelvis", m.pelvis, c.trousers, {0, 0.02f * s, 0});
  Part(figure.Get(Joint::Spine), "Shirt", m.shirt, c.shirt, {0, spine * 0.5f, 0});
  // Wider and deeper than the shirt, so it covers it. At 0.8 of the spine's length and centred at
  // 0.45, it runs from 0.05 to 0.85 of the spine and leaves the shirt visible at the top and
  // bottom.
  Part(figure.Get(Joint::Spine), "Vest", m.vest, c.vest, {0, spine * 0.45f, 0});
  Part(figure.Get(Joint::Head), "HeadBall", m.head, c.skin, {0, 0.14f * s, 0});
  Part(figure.Get(Joint::Head), "Cap", m.cap, c.cap, {0, 0.25f * s, 0});
  // Set forward along z, so that the visor sticks out in front of the head instead of vanishing
  // inside it.
  Part(figure.Get(Joint::Head), "Visor", m.visor, c.cap, {0, 0.22f * s, 0.13f * s});
  // Limbs hang down from their joints: each capsule is centred half a segment below, which puts
  // its upper end at the joint it swings about. Both sides use the same mesh.
  for (bool left : {true, false}) {
    Part(figure.Get(left ? Joint::ArmL : Joint::ArmR), "UpperArm", m.upperArm, c.shirt,
         {0, -upperArm * 0.5f, 0});
    Part(figure.Get(left ? Joint::ElbowL : Joint::ElbowR), "Forearm", m.forearm, c.skin,
         {0, -forearm * 0.5f, 0});
    Part(figure.Get(left ? Joint::LegL : Joint::LegR), "Leg", m.leg, c.trousers,
         {0, -leg * 0.5f, 0});
  }
  model.AddComponent<ph::Animator>();
  ph::Node& shadow = root.CreateChild("Shadow");
  // Lifted a little so that it does not coincide with ground at the node's own height.
  shadow.SetLocalPosition({0, 0.025f, 0});
  shadow.AddComponent<ph::SpriteRenderer>(glm::vec4(0, 0, 0, 0.35f), glm::vec2(0.9f, 0.9f));
}

}  // namespace

UpgradeMan& BuildUpgradeStation(ph::Node& stationNode, const UpgradeStationLayout& layout) {
  BuildAttendant(stationNode);
  ph::Node& mark = stationNode.CreateChild("ZoneMark");
  // Above the plaza paving, which some stations stand on.
  mark.SetLocalPosition({0, 0.05f, 0});
  // Stations of one size share their disc.
  static std::map<float, std::shared_ptr<ph::Mesh>> discs;
  // Looks up the slot by exact radius and creates it empty on first use. Being a reference, it
  // stores the new mesh in the map, where the next station with that radius finds it.
  auto& disc = discs[layout.zoneRadius];
  if (!disc)
    disc = ph::Mesh::Create(ph::MeshData::Cylinder(layout.zoneRadius, 0.02f, 40), "upgrade_zone");
  mark.AddComponent<ph::MeshRenderer>(disc, Colours().mark);
  ph::Node& zone = stationNode.CreateChild("Trigger");
  auto& sphere = zone.AddComponent<ph::SphereCollider>();
  // The same radius as the disc, so the edge the player sees is the edge that reacts.
  sphere.SetRadius(layout.zoneRadius);
  sphere.SetTrigger(true);
  auto& trigger = zone.AddComponent<SeparateTrigger>();
  auto& station = stationNode.AddComponent<UpgradeMan>();
  // The trigger sits on a child node, apart from the UpgradeMan, so the station has to be told
  // which zone is its own.
  station.SetTriggerZone(ph::Ref<SeparateTrigger>(trigger));
  return station;
}

}  // namespace park
