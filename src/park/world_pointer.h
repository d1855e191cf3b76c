#pragma once
// WorldPointer: the tutorial's floating pointer, an object in the world above the current goal:
// an instruction text and an arrow below it that bobs up and down. Each move pops it up anew.
// The text is drawn by a screen label that follows the pointer (the park draws no text in the
// world); the pointer switches that label with itself and lends it its pop-up scale.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace ph {
class Node;
namespace ui {
class Text;
}
}  // namespace ph

namespace park {

class WorldPointer : public ph::Component {
 public:
  static constexpr float kBobDepth = 0.5f, kBobDuration = 1.0f, kPopDuration = 0.5f;

  void UpdateText(const std::string& text);
  void UpdatePosition(const glm::vec3& pos);
  const std::string& Text() const { return _text; }

  const ph::Tween& ArrowTweener() const { return _arrowTweener; }
  const ph::Tween& ScaleTweener() const { return _scaleTweener; }

  // Scene wiring.
  void SetTextDisplay(ph::Ref<ph::ui::Text> text) { _textDisplay = text; }
  void SetArrow(ph::Ref<ph::Node> arrow) { _arrow = arrow; }
  // The screen label that shows the text, switched and scaled with the pointer.
  void SetTextLabel(ph::Ref<ph::Node> label) { _textLabel = label; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::string _text;
  ph::Ref<ph::ui::Text> _textDisplay;
  ph::Ref<ph::Node> _arrow;
  ph::Ref<ph::Node> _textLabel;
  ph::Tween _arrowTweener;
  ph::Tween _scaleTweener;
};

}  // namespace park
