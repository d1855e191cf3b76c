#pragma once
// ArrowIndicator: the label on the screen overlay that follows the tutorial's goal and, while
// the goal is near or beyond the edge of the screen, shows an arrow turned towards it (from
// the player's side). Reached as the UI hub's ArrowIndicator().

#include "park/i_arrow_indicator.h"
#include "ui/above_target_display.h"

namespace ui {

class ArrowIndicator : public AboveTargetDisplay, public park::IArrowIndicator {
 public:
  void SwitchOn() override { GetNode().SetActive(true); }
  // Remembers the goal, takes the player from the level hub and follows the goal (the
  // indicator goes with it).
  void SetIndicatorTarget(ph::Node& target) override;
  void Hide() override { AboveTargetDisplay::Hide(); }

  // Degrees about the screen's normal for the arrow, from the player towards the goal (the
  // remainder of a full turn keeps its sign).
  static float AngleTowards(const glm::vec3& player, const glm::vec3& target);

  // Scene wiring.
  void SetArrow(ph::Ref<ph::Node> arrow) { _arrow = arrow; }
  ph::Node* Arrow() const { return _arrow.Get(); }
  ph::Node* IndicatorTarget() const { return _indicatorTarget.Get(); }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  ph::Ref<ph::Node> _arrow;
  ph::Ref<ph::Node> _player;
  ph::Ref<ph::Node> _indicatorTarget;
  ph::Ref<ph::ui::RectTransform> _rectTransform;
};

}  // namespace ui
