#pragma once
// FlowOverlay: the flow figures of the park's stations (park::FlowMeter) on a plate above each
// building: visitors per minute in and out, and the seconds of the last minute its queue stood
// full and empty. The station that holds the flow back gets an orange plate and the word
// "BOTTLENECK", so colour is never the only sign. Switched with Tab; whether it is shown is
// stored, so it comes back as the player left it. It draws only what the meter says.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ph {
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace ph

namespace park {
class FlowMeter;
struct FlowFigures;
}  // namespace park

namespace ui {

class AboveTargetDisplay;

class FlowOverlay : public ph::Component {
 public:
  static constexpr const char* kShownKey = "FlowOverlayShown";
  static constexpr glm::vec4 kPlate{0.08f, 0.1f, 0.16f, 0.72f};
  static constexpr glm::vec4 kBottleneckPlate{0.93f, 0.42f, 0.08f, 0.92f};
  // World units above the building's origin.
  static constexpr float kHeight = 4.6f;

  // Labels go under `views`, the full-screen container of the world labels.
  void Setup(ph::Ref<park::FlowMeter> meter, ph::Ref<ph::Node> views);

  bool IsShown() const { return _shown; }
  void SetShown(bool shown);
  void Toggle() { SetShown(!_shown); }

  // The text of one plate.
  static std::string FormatFigures(const park::FlowFigures& figures, bool bottleneck);
  // The plate's text of station `index`, empty while it is hidden (for tests and the bot's log).
  std::string LabelText(int index) const;
  bool LabelMarked(int index) const;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct Label {
    ph::Ref<ph::Node> root;
    ph::Ref<AboveTargetDisplay> display;
    ph::Ref<ph::ui::Image> plate;
    ph::Ref<ph::ui::Text> text;
    bool marked = false;
  };
  void BuildLabels();
  void Refresh();

  ph::Ref<park::FlowMeter> _meter;
  ph::Ref<ph::Node> _views;
  std::vector<Label> _labels;
  bool _shown = false;
};

}  // namespace ui
