/*
 * Builds a figure's skeleton as a tree of nodes under the caller's root. Parents are made before
 * their children, because each child is created on the node that the earlier call returned.
 */
#include "platform/anim/jointed_figure.h"

#include <cassert>

namespace ph {

std::string_view JointName(Joint joint) {
  // Entries stand in the order of the Joint enum; the two lists and kJointCount must change
  // together.
  static constexpr std::array<std::string_view, kJointCount> kNames = {
      "Hips", "Spine", "Head", "ArmL", "ArmR", "ElbowL", "ElbowR", "LegL", "LegR", "KneeL", "KneeR",
  };
  const auto i = static_cast<size_t>(joint);
  assert(i < kJointCount);
  return kNames[i];
}

JointedFigure BuildJointedFigure(Node& root, const FigureProportions& p) {
  const float s = p.scale;
  JointedFigure figure;
  // Offsets are relative to the parent joint and scaled one by one: at scale 2, a hipHeight of 0.5
  // puts the hips at y = 1.
  auto make = [&](Node& parent, Joint j, glm::vec3 at) -> Node& {
    Node& n = parent.CreateChild(std::string(JointName(j)));
    n.SetLocalPosition(at * s);
    figure.joints[static_cast<size_t>(j)] = Ref<Node>(n);
    return n;
  };

  Node& hips = make(root, Joint::Hips, {0, p.hipHeight, 0});
  Node& spine = make(hips, Joint::Spine, {0, 0, 0});
  make(spine, Joint::Head, {0, p.spine, 0});
  Node& armL = make(spine, Joint::ArmL, {-p.shoulderHalfWidth, p.spine, 0});
  Node& armR = make(spine, Joint::ArmR, {p.shoulderHalfWidth, p.spine, 0});
  if (p.elbows) {
    make(armL, Joint::ElbowL, {0, -p.upperArm, 0});
    make(armR, Joint::ElbowR, {0, -p.upperArm, 0});
  }
  Node& legL = make(hips, Joint::LegL, {-p.hipHalfWidth, 0, 0});
  Node& legR = make(hips, Joint::LegR, {p.hipHalfWidth, 0, 0});
  if (p.knees) {
    make(legL, Joint::KneeL, {0, -p.thigh, 0});
    make(legR, Joint::KneeR, {0, -p.thigh, 0});
  }
  return figure;
}

}  // namespace ph
