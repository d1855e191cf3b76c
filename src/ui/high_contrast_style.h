#pragma once
// HighContrastStyle: the high-contrast look of a label or counter, put on its root. While the
// setting is on, every text under it is ringed by an opaque black outline (eight shadows round
// the glyphs) and its own soft shadow turns opaque, so the white figures read over grass,
// paving and rides alike; off, the label is as it was made. It follows the setting live.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph::ui {
class ShadowEffect;
class Text;
}  // namespace ph::ui

namespace ui {

class HighContrastStyle : public ph::Component {
 public:
  static constexpr glm::vec4 kOutline{0.0f, 0.0f, 0.0f, 1.0f};
  // Canvas units from the glyphs.
  static constexpr float kOutlineWidth = 3.0f;

  bool IsApplied() const { return _applied; }

 protected:
  void Start() override;

 private:
  void Apply(bool on);

  struct Styled {
    ph::Ref<ph::ui::Text> text;
    ph::Ref<ph::ui::ShadowEffect> shadow;  // the text's own, if any
    glm::vec4 shadowColor{0.0f};
    std::vector<ph::Ref<ph::ui::ShadowEffect>> outline;
  };
  std::vector<Styled> _styled;
  ph::Subscription _onChanged;
  bool _applied = false;
};

}  // namespace ui
