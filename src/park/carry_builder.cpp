#include "park/carry_builder.h"

#include <algorithm>
#include <string>
#include <vector>

// The collider and body destructors need the Bullet types they own.
#include <btBulletDynamicsCommon.h>

#include "park/crowd.h"
#include "park/i_player.h"
#include "park/inventory.h"
#include "park/stack_force.h"
#include "park/visitor_ragdoll.h"
#include "platform/core/node.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/icons.h"

namespace park {

namespace {

constexpr float kSegmentWidth = 0.3f;

// A box on the carried layer, touching nothing but the ground, without gravity: the stack
// stands up by its springs and leans only when pushed, or thrown when he sets off and stops.
// It sways in the player's space: he walks per frame, it moves per physics step, and dragged
// through its joints by his walk it would shake against him.
ph::Rigidbody& SegmentBody(ph::Node& node, float length, float mass, bool kinematic) {
  auto& box = node.AddComponent<ph::BoxCollider>();
  box.SetSize({kSegmentWidth, length, kSegmentWidth});
  box.SetCenter({0.0f, length * 0.5f, 0.0f});
  box.SetLayer(kVisitorLimbLayer);
  auto& rb = node.AddComponent<ph::Rigidbody>();
  rb.SetMass(mass);
  rb.SetKinematic(kinematic);
  rb.SetUseGravity(false);
  rb.SetDrag(1.0f);
  rb.SetAngularDrag(3.0f);
  rb.SetMovesWithParent(true);
  return rb;
}

}  // namespace

CarryGroups BuildCarryGroups(IPlayer& player, const CarryLayout& layout) {
  ph::Node& root = player.GetNode();
  IsolateVisitorLimbLayer(root.GetEngine());
  CarryGroups out;

  // The crowd: two abreast, row after row behind the player.
  ph::Node& crowdRoot = root.CreateChild("CrowdPoints");
  std::vector<ph::Ref<ph::Node>> follow;
  for (int i = 0; i < layout.crowdCapacity; ++i) {
    ph::Node& pt = crowdRoot.CreateChild("Follow" + std::to_string(i));
    const float side = i % 2 == 0 ? -layout.crowdHalfWidth : layout.crowdHalfWidth;
    pt.SetLocalPosition({side, 0.0f, -1.0f - layout.crowdRowSpacing * static_cast<float>(i / 2)});
    follow.emplace_back(pt);
  }
  ph::Node& crowdCounter = root.CreateChild("CrowdCounterPoint");
  crowdCounter.SetLocalPosition({0.0f, 0.0f, -1.0f});
  out.crowd = &root.AddComponent<Crowd>();
  out.crowd->SetPoints(std::move(follow));
  out.crowd->SetCounterViewPoint(ph::Ref<ph::Node>(crowdCounter));

  // The stack: a kinematic foot carried by the player, then the sprung segments, each
  // hinged at the top of the one below; the points ride on the segments.
  const int segments = std::max(1, std::min(layout.stackSegments, layout.stackCapacity));
  const float height = layout.stackSpacing * static_cast<float>(layout.stackCapacity);
  const float segmentLength = height / static_cast<float>(segments);
  ph::Node& foot = root.CreateChild("StackFoot");
  foot.SetLocalPosition(layout.stackBase - glm::vec3(0.0f, 0.1f, 0.0f));
  ph::Rigidbody* below = &SegmentBody(foot, 0.1f, layout.segmentMass, true);
  std::vector<ph::Node*> segmentNodes;
  std::vector<ph::Ref<ph::Rigidbody>> bodies;
  for (int k = 0; k < segments; ++k) {
    ph::Node& seg = root.CreateChild("StackSegment" + std::to_string(k));
    seg.SetLocalPosition(layout.stackBase +
                         glm::vec3(0.0f, segmentLength * static_cast<float>(k), 0.0f));
    ph::Rigidbody& rb = SegmentBody(seg, segmentLength, layout.segmentMass, false);
    auto& joint = seg.AddComponent<ph::SpringJoint>();
    joint.SetConnectedBody(below);
    joint.SetStiffness(layout.stackStiffness);
    joint.SetDamping(layout.stackDamping);
    joint.SetLimit(layout.stackBendLimit);
    segmentNodes.push_back(&seg);
    bodies.emplace_back(rb);
    below = &rb;
  }
  std::vector<ph::Ref<ph::Node>> points;
  for (int i = 0; i < layout.stackCapacity; ++i) {
    const float y = layout.stackSpacing * static_cast<float>(i);
    const int k = std::min(segments - 1, static_cast<int>(y / segmentLength));
    ph::Node& pt =
        segmentNodes[static_cast<size_t>(k)]->CreateChild("StackPoint" + std::to_string(i));
    pt.SetLocalPosition({0.0f, y - segmentLength * static_cast<float>(k), 0.0f});
    points.emplace_back(pt);
  }
  ph::Node& stackCounter = root.CreateChild("StackCounterPoint");
  stackCounter.SetLocalPosition(layout.stackBase);
  out.inventory = &root.AddComponent<Inventory>();
  out.inventory->SetPoints(std::move(points));
  out.inventory->SetCounterPoint(ph::Ref<ph::Node>(stackCounter));
  out.inventory->SetPositionOffset(layout.positionOffset);
  // The stack's counter shows who is carried, as the crowd's does.
  out.inventory->SetCounterViewIcon(ph::ui::Icons::Get("person"));

  out.stackForce = &root.AddComponent<StackForce>();
  out.stackForce->SetPlayer(ph::Ref<IPlayer>(player));
  out.stackForce->SetBodies(std::move(bodies));
  out.stackForce->SetForce(layout.leanForce);
  return out;
}

}  // namespace park
