/*
 * Extends the followed label with an arrow: SetIndicatorTarget stores the goal and looks the
 * player up once, and LateUpdate then switches the arrow and turns the whole indicator about its
 * own z axis.
 */
#include "ui/arrow_indicator.h"

#include <cmath>

#include "park/i_player.h"
#include "park/level_manager.h"
#include "platform/core/node.h"
#include "platform/ui/rect_transform.h"

namespace ui {

void ArrowIndicator::Awake() {
  AboveTargetDisplay::Awake();
  _rectTransform = GetNode().GetComponent<ph::ui::RectTransform>();
}

void ArrowIndicator::SetIndicatorTarget(ph::Node& target) {
  _indicatorTarget = ph::Ref<ph::Node>(target);
  park::LevelManager* hub = park::LevelManager::Instance();
  park::IPlayer* player = hub ? hub->Player() : nullptr;
  _player = player ? ph::Ref<ph::Node>(player->GetNode()) : ph::Ref<ph::Node>();
  Initialize(_indicatorTarget, true);
}

float ArrowIndicator::AngleTowards(const glm::vec3& player, const glm::vec3& target) {
  glm::vec3 d = player - target;
  const float length = glm::length(d);
  // Points that nearly coincide would divide by about zero.
  d = length > 0.00001f ? d / length : glm::vec3(0.0f);
  // A goal straight along +z gives d = (0, 0, -1) and 0 degrees; one along +x gives atan2(-1, 0),
  // or -90.
  return std::fmod(std::atan2(d.x, -d.z) * 57.29578f, 360.0f);
}

void ArrowIndicator::LateUpdate() {
  AboveTargetDisplay::LateUpdate();
  if (_arrow) _arrow->SetActive(TargetBehindTheScreen());
  if (!_player || !_indicatorTarget || !_rectTransform) return;
  const float angle = AngleTowards(_player->Position(), _indicatorTarget->Position());
  _rectTransform->GetNode().SetLocalEulerAngles({0, 0, angle});
}

}  // namespace ui
