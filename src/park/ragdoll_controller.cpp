/*
 * Sends every group switch through EnableRbs or DisableRbs, which also decide whether the bodies
 * belong in the physics world. That decision looks at _allRgParts alone, so a part in a group must
 * be in that list too.
 */
#include "park/ragdoll_controller.h"

#include <algorithm>

#include "park/ragdoll_part.h"
#include "platform/core/node.h"

namespace park {

void RagdollController::EnableAll() {
  EnableRbs(_allRgParts);
}
void RagdollController::DisableAll() {
  DisableRbs(_allRgParts);
}
void RagdollController::EnableArms() {
  EnableRbs(_rgPartsArms);
}
void RagdollController::DisableArms() {
  DisableRbs(_rgPartsArms);
}
void RagdollController::EnableLegs() {
  EnableRbs(_rgPartsLegs);
}
void RagdollController::DisableLegs() {
  DisableRbs(_rgPartsLegs);
}
void RagdollController::EnableHead() {
  EnableRbs(_rgPartsHead);
}
void RagdollController::DisableHead() {
  DisableRbs(_rgPartsHead);
}
void RagdollController::EnableBody() {
  EnableRbs(_rgPartsBody);
}
void RagdollController::DisableBody() {
  DisableRbs(_rgPartsBody);
}

// Turns the nodes only; it does not switch the legs to animated.
void RagdollController::SetLegsSeatPos() {
  for (const auto& part : _rgPartsLegs)
    if (part) part->GetNode().SetLocalEulerAngles(glm::vec3(kSeatLegAngle, 0.0f, 0.0f));
}

void RagdollController::SetParts(Parts all, Parts arms, Parts legs, Parts head, Parts body) {
  _allRgParts = std::move(all);
  _rgPartsArms = std::move(arms);
  _rgPartsLegs = std::move(legs);
  _rgPartsHead = std::move(head);
  _rgPartsBody = std::move(body);
}

// All bodies go back into the world before the group turns dynamic, even when the group is only
// the arms.
void RagdollController::EnableRbs(const Parts& rgParts) {
  SetBodiesInWorld(true);
  for (const auto& part : rgParts)
    if (part) part->Enable();
}

void RagdollController::DisableRbs(const Parts& rgParts) {
  for (const auto& part : rgParts)
    if (part) part->Disable();
  // Checked after the loop above, so the parts just disabled no longer count. With arms and legs
  // enabled, DisableArms keeps the bodies in the world and a following DisableLegs takes them out.
  const bool anyActive =
      std::any_of(_allRgParts.begin(), _allRgParts.end(),
                  [](const ph::Ref<RagdollPart>& p) { return p && p->Active(); });
  if (!anyActive) SetBodiesInWorld(false);
}

void RagdollController::SetBodiesInWorld(bool inWorld) {
  // Skips the walk over all parts when nothing changes.
  if (_bodiesInWorld == inWorld) return;
  _bodiesInWorld = inWorld;
  for (const auto& part : _allRgParts)
    if (part) part->SetInWorld(inWorld);
}

}  // namespace park
