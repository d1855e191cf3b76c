/*
 * Shows a queue's levels and count on its slot marks: Start subscribes to count changes and draws
 * once, and Refresh redraws everything from the queue's present state, so repeated calls do no
 * harm.
 */
#include "park/queue_slot_marks.h"

#include "park/customer_queue.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace park {

// Marks on the ground, over the queue's frame (decal layer 1), under its arrows (3).
const std::shared_ptr<ph::Material>& QueueSlotMarks::FreeMaterial() {
  // One shared instance, which lets Refresh tell by pointer whether a mark already has this look.
  static const auto m = ph::Material::CreateDecal({0.93f, 0.93f, 0.88f, 1.0f}, "QueueSlot", 2);
  return m;
}

// The frame's gold: the slot is spoken for.
const std::shared_ptr<ph::Material>& QueueSlotMarks::TakenMaterial() {
  static const auto m = ph::Material::CreateDecal({1.0f, 0.74f, 0.12f, 1.0f}, "QueueSlotTaken", 2);
  return m;
}

void QueueSlotMarks::Start() {
  if (CustomerQueue* queue = _queue.Get())
    _changed = queue->OnCustomersCountChanged().Subscribe([this] { Refresh(); });
  Refresh();
}

void QueueSlotMarks::Refresh() {
  const CustomerQueue* queue = _queue.Get();
  if (!queue) return;
  // Runs on across levels, because the marks are one flat list: with 4 slots a level, point 2 of
  // level 1 is mark 6. A missing mark still uses up its index.
  size_t slot = 0;
  const auto& levels = queue->Levels();
  for (size_t lvl = 0; lvl < levels.size(); ++lvl) {
    const bool bought = static_cast<int>(lvl) <= queue->CurrentLvl();
    for (size_t i = 0; i < levels[lvl].Points.size() && slot < _marks.size(); ++i, ++slot) {
      ph::MeshRenderer* mark = _marks[slot].Get();
      if (!mark) continue;
      mark->GetNode().SetActive(bought);
      // Slots fill from the lowest index: a count of 5 takes marks 0 to 4.
      const bool taken = static_cast<int>(slot) < queue->CustomersCount();
      const auto& look = taken ? TakenMaterial() : FreeMaterial();
      if (mark->SharedMaterial() != look) mark->SetSharedMaterial(look);
    }
  }
}

}  // namespace park
