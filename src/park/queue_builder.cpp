#include "park/queue_builder.h"

#include <algorithm>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "park/queue_slot_marks.h"
#include "park/separate_trigger.h"
#include "platform/core/node.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"

namespace park {

namespace {

// Ground marks: the frame on the ground, the slot marks (QueueSlotMarks, layer 2) over it and
// the arrows over those, so none sinks into the paving or flickers against it.
std::shared_ptr<ph::Material> BorderMaterial() {
  static const auto m =
      ph::Material::CreateDecal({1.0f, 0.82f, 0.2f, 1.0f}, "QueueBorder", 1, ph::Shading::Unlit);
  return m;
}

// A flat rectangular frame on the ground from z = 0 to `length`, `halfWidth`
// either side.
// A queue stands on the grass or on paving up to 0.04 high: its frame and slot marks stand
// clear of both, never level with a surface they could sink under or flicker against.
constexpr float kFrameHeight = 0.07f;
constexpr float kMarkTop = 0.065f;
constexpr float kMarkThickness = 0.02f;

ph::MeshData FrameMesh(float length, float halfWidth) {
  constexpr float kThickness = 0.08f;
  constexpr float kHeight = kFrameHeight;
  ph::MeshData frame;
  const float width = 2.0f * halfWidth;
  auto side = [&](glm::vec3 size, glm::vec3 centre) {
    frame.Append(ph::MeshData::Box(size), glm::translate(glm::mat4(1.0f), centre), false);
  };
  side({kThickness, kHeight, length}, {-halfWidth, kHeight / 2, length / 2});
  side({kThickness, kHeight, length}, {halfWidth, kHeight / 2, length / 2});
  side({width + kThickness, kHeight, kThickness}, {0, kHeight / 2, 0});
  side({width + kThickness, kHeight, kThickness}, {0, kHeight / 2, length});
  return frame;
}

std::shared_ptr<ph::Material> ArrowMaterial() {
  static const auto m =
      ph::Material::CreateDecal({0.12f, 0.16f, 0.26f, 1.0f}, "QueueArrow", 3, ph::Shading::Unlit);
  return m;
}

using Type = CustomerQueue::InteractType;

bool Takes(Type type) {
  return type == Type::FromCrowdTaking || type == Type::FromInventoryTaking;
}
bool Gives(Type type) {
  return type == Type::ToCrowdGiving || type == Type::ToInventoryGiving;
}

// The pad a visitor stands on: square where the queue takes visitors, round where it gives
// them, so the two read apart by shape and not by colour alone.
const std::shared_ptr<ph::Mesh>& SlotMark(Type type) {
  static const auto square =
      ph::Mesh::Create(ph::MeshData::Box({0.56f, kMarkThickness, 0.56f}), "QueueSlotSquare");
  static const auto round = [] {
    auto disc =
        ph::Mesh::Create(ph::MeshData::Cylinder(0.3f, kMarkThickness, 20), "QueueSlotRound");
    // Under 20 px across (smaller than at the player's own zoom), a twelve-sided disc keeps
    // within a third of a pixel of the circle.
    disc->AddLod(
        ph::Mesh::Create(ph::MeshData::Cylinder(0.3f, kMarkThickness, 12), "QueueSlotRound"), 20);
    return disc;
  }();
  return Takes(type) ? square : round;
}

// A chevron lying on a pad, its point along local +z.
ph::MeshData Chevron() {
  constexpr float kArm = 0.3f, kBar = 0.07f, kHeight = 0.012f;
  ph::MeshData chevron;
  for (float side : {-1.0f, 1.0f}) {
    glm::mat4 arm = glm::translate(glm::mat4(1.0f), {side * 0.1f, 0, -0.02f});
    arm = glm::rotate(arm, glm::radians(side * -45.0f), {0, 1, 0});
    chevron.Append(ph::MeshData::Box({kBar, kHeight, kArm}), arm, false);
  }
  return chevron;
}

}  // namespace

CustomerQueue& BuildCustomerQueue(ph::Node& queueNode, const QueueLayout& layout) {
  std::vector<LevelInfo> levels;
  std::vector<glm::vec3> slotPositions;
  std::vector<ph::Ref<ph::MeshRenderer>> marks;
  for (size_t lvl = 0; lvl < layout.slotsPerLevel.size(); ++lvl) {
    ph::Node& levelNode = queueNode.CreateChild("Level" + std::to_string(lvl));
    LevelInfo info;
    for (int i = 0; i < layout.slotsPerLevel[lvl]; ++i) {
      const int slotIndex = static_cast<int>(slotPositions.size());
      ph::Node& slot = levelNode.CreateChild("Slot" + std::to_string(slotIndex));
      slot.SetLocalPosition({0, 0, layout.spacing * (static_cast<float>(slotIndex) + 0.5f)});
      // Everyone looks to the head of the row.
      slot.SetLocalEulerAngles({0, 180, 0});
      slotPositions.push_back(slot.LocalPosition());
      info.Points.emplace_back(slot);
      ph::Node& mark = slot.CreateChild("Mark");
      mark.SetLocalPosition({0, kMarkTop - kMarkThickness / 2, 0});
      marks.emplace_back(mark.AddComponent<ph::MeshRenderer>(SlotMark(layout.interactType),
                                                             QueueSlotMarks::FreeMaterial()));
    }
    // A level's outline carries the frame and the arrows of every slot up to it, so the
    // slots of levels not bought yet do not show; the slots' marks are their own.
    ph::Node& border = levelNode.CreateChild("Border");
    const float length =
        layout.spacing * static_cast<float>(std::max<size_t>(slotPositions.size(), 1));
    ph::MeshData look = FrameMesh(length, layout.halfWidth);
    ph::MeshData arrows;
    // Arrows point the way visitors go: towards the building's end of the row (local -z)
    // where it takes them, out of the row where it gives them.
    const float arrowYaw = Takes(layout.interactType) ? 180.0f : 0.0f;
    for (const glm::vec3& at : slotPositions) {
      glm::mat4 arrow = glm::translate(glm::mat4(1.0f), at + glm::vec3(0, kMarkTop + 0.006f, 0));
      arrows.Append(Chevron(), glm::rotate(arrow, glm::radians(arrowYaw), {0, 1, 0}), false);
    }
    std::vector<std::shared_ptr<ph::Material>> materials{BorderMaterial()};
    if (Takes(layout.interactType) || Gives(layout.interactType)) {
      look.Append(arrows);
      materials.push_back(ArrowMaterial());
    }
    border.AddComponent<ph::MeshRenderer>(ph::Mesh::Create(std::move(look), "QueueBorder"),
                                          std::move(materials));
    info.Border = ph::Ref<ph::Node>(border);
    levels.push_back(std::move(info));
  }

  // The zone spans level 0 and grows with the pivot's z scale, one level's
  // length a level.
  const int firstLevelSlots =
      layout.slotsPerLevel.empty() ? 1 : std::max(layout.slotsPerLevel[0], 1);
  const float zoneLength = layout.spacing * static_cast<float>(firstLevelSlots);
  ph::Node& pivot = queueNode.CreateChild("TriggerPivot");
  ph::Node& zone = pivot.CreateChild("Trigger");
  zone.SetLocalPosition({0, 0.5f, zoneLength / 2});
  auto& box = zone.AddComponent<ph::BoxCollider>();
  box.SetTrigger(true);
  box.SetSize({2.0f * layout.halfWidth + 0.6f, 1.0f, zoneLength});
  auto& trigger = zone.AddComponent<SeparateTrigger>();

  ph::Node& counterPoint = queueNode.CreateChild("CounterPoint");
  // On the ground at the queue's head: the label's own offset lifts it over the visitors.
  counterPoint.SetLocalPosition({0, 0, 0});

  auto& queue = queueNode.AddComponent<CustomerQueue>();
  queue.SetInteractType(layout.interactType);
  queue.SetLevels(std::move(levels));
  queue.SetTriggerPivot(ph::Ref<ph::Node>(pivot));
  queue.SetCounterPoint(ph::Ref<ph::Node>(counterPoint));
  queue.SetTriggerZone(ph::Ref<SeparateTrigger>(trigger));
  auto& slotMarks = queueNode.AddComponent<QueueSlotMarks>();
  slotMarks.SetQueue(ph::Ref<CustomerQueue>(queue));
  slotMarks.SetMarks(std::move(marks));
  return queue;
}

}  // namespace park
