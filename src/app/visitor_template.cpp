#include "app/visitor_template.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/visitor_meshes.h"
#include "park/customer.h"
#include "park/customer_moving.h"
#include "park/ragdoll_controller.h"
#include "park/ragdoll_part.h"
#include "park/visitor_ragdoll.h"
#include "platform/anim/animator.h"
#include "platform/anim/jointed_figure.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/random.h"
#include "platform/render/figure_renderer.h"
#include "platform/render/figure_shape.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "ui/shadow.h"

namespace app {

using park::Customer;
using park::CustomerMoving;
using park::RagdollController;
using park::RagdollPart;
using park::RagdollShape;

namespace {

using MaterialPtr = std::shared_ptr<ph::Material>;

MaterialPtr Shared(const glm::vec4& color, const char* name) {
  return ph::Material::Create(color, name);
}

// A handful of schemes, each shared by every visitor that draws it, so a crowd looks varied
// while the renderer still batches by material.
struct Scheme {
  MaterialPtr skin, shirt, trousers, hair;
};

const std::vector<Scheme>& Schemes() {
  static const std::vector<Scheme> schemes = [] {
    const std::array<glm::vec4, 3> skins{glm::vec4(0.98f, 0.82f, 0.68f, 1),
                                         glm::vec4(0.80f, 0.60f, 0.45f, 1),
                                         glm::vec4(0.52f, 0.36f, 0.26f, 1)};
    const std::array<glm::vec4, 6> shirts{
        glm::vec4(0.90f, 0.30f, 0.30f, 1), glm::vec4(0.30f, 0.75f, 0.40f, 1),
        glm::vec4(0.95f, 0.80f, 0.25f, 1), glm::vec4(0.60f, 0.40f, 0.85f, 1),
        glm::vec4(0.25f, 0.70f, 0.85f, 1), glm::vec4(0.95f, 0.55f, 0.70f, 1)};
    const std::array<glm::vec4, 3> trousers{glm::vec4(0.25f, 0.28f, 0.40f, 1),
                                            glm::vec4(0.45f, 0.35f, 0.25f, 1),
                                            glm::vec4(0.30f, 0.30f, 0.30f, 1)};
    const std::array<glm::vec4, 3> hair{glm::vec4(0.15f, 0.10f, 0.08f, 1),
                                        glm::vec4(0.85f, 0.70f, 0.35f, 1),
                                        glm::vec4(0.55f, 0.25f, 0.12f, 1)};
    std::vector<Scheme> out;
    for (size_t i = 0; i < shirts.size(); ++i) {
      for (size_t j = 0; j < skins.size(); ++j) {
        out.push_back({Shared(skins[j], "visitor skin"), Shared(shirts[i], "visitor shirt"),
                       Shared(trousers[(i + j) % trousers.size()], "visitor trousers"),
                       Shared(hair[(i * 2 + j) % hair.size()], "visitor hair")});
      }
    }
    return out;
  }();
  return schemes;
}

// The clothes a ticket buys: a park cap and a sash, one look for every visitor.
const MaterialPtr& CapMaterial() {
  static const MaterialPtr m = Shared({1.0f, 0.55f, 0.10f, 1}, "visitor park cap");
  return m;
}
const MaterialPtr& SashMaterial() {
  static const MaterialPtr m = Shared({0.98f, 0.95f, 0.85f, 1}, "visitor park sash");
  return m;
}

ph::Node& Part(ph::Node& joint, const std::shared_ptr<ph::Mesh>& mesh,
               std::vector<MaterialPtr> materials, const glm::vec3& at) {
  ph::Node& part = joint.CreateChild(mesh->Name());
  part.SetLocalPosition(at);
  part.AddComponent<ph::MeshRenderer>(mesh, std::move(materials));
  return part;
}

// The figure's joints, in the order the whole-figure stand-in numbers them (the hips, its
// centre, first), and its colours.
constexpr std::array kFigureJoints{ph::Joint::Hips, ph::Joint::Spine, ph::Joint::Head,
                                   ph::Joint::ArmL, ph::Joint::ArmR,  ph::Joint::LegL,
                                   ph::Joint::LegR};
enum FigureColour : uint8_t { kSkin, kShirt, kTrousers, kHair, kFigureColours };

// A body part as the whole figure takes it: the joint it hangs on, its colours.
struct BodyPart {
  ph::Node* node;
  size_t joint;
  std::vector<uint8_t> colours;
};

// Up to where a visitor is drawn whole: while the torso is below this many pixels, every
// part is at a stand-in a few dozen triangles big, and one instance instead of eight pays.
constexpr float kWholeBelowTorsoPixels = 20;

// The same for every visitor (the parts sit alike on every figure), so made from the first.
std::shared_ptr<const ph::FigureShape> VisitorFigure(const ph::JointedFigure& figure,
                                                     const std::vector<BodyPart>& body) {
  static const std::shared_ptr<const ph::FigureShape> shape = [&] {
    const glm::mat4 toHips = glm::inverse(figure.Get(ph::Joint::Hips)->LocalToWorld());
    std::vector<glm::mat4> jointsAt;
    for (ph::Joint j : kFigureJoints) jointsAt.push_back(toHips * figure.Get(j)->LocalToWorld());
    std::vector<ph::FigurePart> parts;
    float torsoShare = 0;  // the torso's radius times its scale, as a share of the figure's
    for (const BodyPart& b : body) {
      const ph::Node& joint = *figure.Get(kFigureJoints[b.joint]);
      const auto& mesh = b.node->GetComponent<ph::MeshRenderer>()->GetMesh();
      parts.push_back(
          {b.joint, glm::inverse(joint.LocalToWorld()) * b.node->LocalToWorld(), mesh, b.colours});
      if (mesh == SharedVisitorMeshes().torso) torsoShare = mesh->BoundsRadius();
    }
    // First the radius (the same parts, any size), then the size that puts the torso at
    // its threshold.
    const ph::FigureShape probe(parts, jointsAt, kFigureColours, 0, "Visitor");
    const float upTo = kWholeBelowTorsoPixels * probe.Radius() / std::max(torsoShare, 1e-3f);
    return std::make_shared<const ph::FigureShape>(std::move(parts), std::move(jointsAt),
                                                   kFigureColours, upTo, "Visitor");
  }();
  return shape;
}

ph::ParticleSettings AttractionBurst(const glm::vec4& tint) {
  ph::ParticleSettings s;
  s.count = 14;
  s.upwardSpeed = 3.0f;
  s.colors = {tint, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f)};
  return s;
}

ph::ParticleSettings HappyBurst(const glm::vec4& tint) {
  ph::ParticleSettings s;
  s.count = 10;
  s.outwardSpeed = 0.8f;
  s.upwardSpeed = 1.8f;
  s.gravity = 0.5f;
  s.startSize = 0.28f;
  s.colors = {tint};
  return s;
}

}  // namespace

void BuildVisitor(ph::Node& root) {
  park::IsolateVisitorLimbLayer(root.GetEngine());
  const auto& schemes = Schemes();
  const Scheme& c =
      schemes[static_cast<size_t>(ph::Random::Range(0, static_cast<int>(schemes.size())))];

  ph::Node& model = root.CreateChild("Model");
  const ph::FigureProportions p = VisitorProportions();
  const ph::JointedFigure figure = ph::BuildJointedFigure(model, p);
  const VisitorMeshes& mesh = SharedVisitorMeshes();
  const float s = p.scale;
  const float spine = p.spine * s, leg = p.hipHeight * s, arm = (p.upperArm + 0.16f) * s;

  using ph::Joint;
  ph::Node& hips = *figure.Get(Joint::Hips);
  ph::Node& spineNode = *figure.Get(Joint::Spine);
  ph::Node& head = *figure.Get(Joint::Head);
  std::vector<BodyPart> drawn;
  drawn.push_back({&Part(hips, mesh.pelvis, {c.trousers}, {0, 0.02f * s, 0}), 0, {kTrousers}});
  drawn.push_back({&Part(spineNode, mesh.torso, {c.shirt}, {0, spine * 0.5f, 0}), 1, {kShirt}});
  const glm::vec3 headAt(0, 0.13f * s, 0);
  drawn.push_back({&Part(head, mesh.head, {c.skin, c.hair}, headAt), 2, {kSkin, kHair}});
  ph::Node& hair = Part(head, mesh.hair, {c.hair}, headAt + kHairFromHead * s);
  hair.SetLocalScale(kHairScale);
  drawn.push_back({&hair, 2, {kHair}});

  // Clothes: made now, hidden until the visitor has a ticket.
  std::vector<ph::Ref<ph::MeshRenderer>> clothes;
  for (auto [node, pieceMesh, material, at] :
       {std::tuple{&head, mesh.cap, CapMaterial(), glm::vec3(0, 0.25f * s, 0)},
        std::tuple{&spineNode, mesh.sash, SashMaterial(), glm::vec3(0, spine * 0.6f, 0)}}) {
    ph::Node& piece = Part(*node, pieceMesh, {material}, at);
    piece.SetActive(false);
    clothes.emplace_back(piece.GetComponent<ph::MeshRenderer>());
  }

  // The ragdoll: the hips are the body that stays kinematic on the node; head, arms and legs
  // swing from it.
  RagdollPart& hipsPart = park::MakeRagdollPiece(
      hips, {RagdollShape::Box, {0.28f * s, 0.2f * s, 0.17f * s}, {0, 0.1f * s, 0}}, nullptr);
  ph::Rigidbody* body = park::BodyOf(hips);
  RagdollPart& headPart = park::MakeRagdollPiece(
      head, {RagdollShape::Sphere, glm::vec3(0.12f * s), {0, 0.13f * s, 0}, 30.0f}, body);

  RagdollController::Parts arms, legs;
  for (bool left : {true, false}) {
    ph::Node& armNode = *figure.Get(left ? Joint::ArmL : Joint::ArmR);
    const size_t armJoint = left ? 3 : 4, legJoint = left ? 5 : 6;
    drawn.push_back({&Part(armNode, mesh.arm, {c.shirt, c.skin}, {0, -arm * 0.5f, 0}),
                     armJoint,
                     {kShirt, kSkin}});
    drawn.push_back({&Part(armNode, mesh.hand, {c.skin}, {0, -arm, 0}), armJoint, {kSkin}});
    arms.emplace_back(park::MakeRagdollPiece(
        armNode, {RagdollShape::Capsule, {0.045f * s, arm, 0}, {0, -arm * 0.5f, 0}, 75.0f}, body));

    ph::Node& legNode = *figure.Get(left ? Joint::LegL : Joint::LegR);
    drawn.push_back({&Part(legNode, mesh.leg, {c.trousers, c.hair}, {0, -leg * 0.5f, 0}),
                     legJoint,
                     {kTrousers, kHair}});
    drawn.push_back({&Part(legNode, mesh.shoe, {c.hair}, glm::vec3(0, -leg, 0) + kShoeFromFoot * s),
                     legJoint,
                     {kHair}});
    legs.emplace_back(park::MakeRagdollPiece(
        legNode, {RagdollShape::Capsule, {0.06f * s, leg, 0}, {0, -leg * 0.5f, 0}, 40.0f}, body));
  }
  RagdollController::Parts all{ph::Ref<RagdollPart>(hipsPart), ph::Ref<RagdollPart>(headPart)};
  all.insert(all.end(), arms.begin(), arms.end());
  all.insert(all.end(), legs.begin(), legs.end());
  RagdollController::Parts headGroup{ph::Ref<RagdollPart>(headPart)};
  RagdollController::Parts bodyGroup{ph::Ref<RagdollPart>(hipsPart)};

  model.AddComponent<ph::Animator>();

  // Small on screen, the body is one instance (the clothes still draw on their own).
  std::vector<ph::Ref<ph::Node>> joints;
  for (ph::Joint j : kFigureJoints) joints.emplace_back(figure.Get(j));
  std::vector<ph::Ref<ph::MeshRenderer>> bodyRenderers;
  for (const BodyPart& b : drawn)
    bodyRenderers.emplace_back(b.node->GetComponent<ph::MeshRenderer>());
  model.AddComponent<ph::FigureRenderer>(
      VisitorFigure(figure, drawn), std::move(joints),
      std::vector<MaterialPtr>{c.skin, c.shirt, c.trousers, c.hair}, std::move(bodyRenderers));

  // Particles above the head: a ride's thrill and the joy of leaving it.
  std::vector<ph::Ref<ph::ParticleSystem>> ride, happy;
  const float above = leg + spine + 0.35f * s;
  for (auto [list, name, settings] :
       {std::tuple{&ride, "RideSparkles", AttractionBurst({1.0f, 0.85f, 0.2f, 1})},
        std::tuple{&ride, "RideConfetti", AttractionBurst({0.45f, 0.85f, 1.0f, 1})},
        std::tuple{&happy, "HappyHearts", HappyBurst({1.0f, 0.35f, 0.5f, 1})},
        std::tuple{&happy, "HappyStars", HappyBurst({1.0f, 0.9f, 0.3f, 1})}}) {
    ph::Node& n = root.CreateChild(name);
    n.SetLocalPosition({0, above, 0});
    list->emplace_back(n.AddComponent<ph::ParticleSystem>(settings));
  }

  ph::Node& shadowNode = root.CreateChild("Shadow");
  shadowNode.SetLocalPosition({0, 0.02f, 0});
  shadowNode.AddComponent<ph::SpriteRenderer>(glm::vec4(0, 0, 0, 0.35f), glm::vec2(0.8f, 0.8f));
  auto& shadow = shadowNode.AddComponent<ui::Shadow>();

  root.AddComponent<CustomerMoving>();
  root.AddComponent<RagdollController>().SetParts(std::move(all), std::move(arms), std::move(legs),
                                                  std::move(headGroup), std::move(bodyGroup));
  auto& customer = root.AddComponent<Customer>();
  customer.SetShadow(ph::Ref<park::IShadow>(shadow));
  customer.SetClothes(std::move(clothes));
  customer.SetAttractionParticles(std::move(ride));
  customer.SetHappyParticles(std::move(happy));
}

void RegisterVisitorTemplate(ph::Engine& engine) {
  engine.RegisterTemplate(ph::Template{std::string(kVisitorTemplateName), BuildVisitor});
}

}  // namespace app
