/*
 * Keeps one plate for each station of the flow meter and redraws the open ones in LateUpdate.
 * Setup must supply the meter and the container, since without the meter Refresh does nothing and
 * without the container no plates are built. Refresh has BuildLabels add missing plates, then
 * opens, closes, fills and colours them by station index. SetShown stores the choice and refreshes
 * at once; Awake reads it back.
 */
#include "ui/flow_overlay.h"

#include <cmath>

#include <fmt/format.h>

#include "framework/data/prefs_backend.h"
#include "park/flow_meter.h"
#include "platform/core/node.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/text.h"
#include "ui/above_target_display.h"
#include "ui/accessibility_settings.h"
#include "ui/high_contrast_style.h"

namespace ui {

void FlowOverlay::Awake() {
  _shown = basalt::PrefsBackend::Get().GetInt(kShownKey, 0) != 0;
}

void FlowOverlay::Setup(ph::Ref<park::FlowMeter> meter, ph::Ref<ph::Node> views) {
  _meter = meter;
  _views = views;
}

void FlowOverlay::SetShown(bool shown) {
  if (shown == _shown) return;
  _shown = shown;
  basalt::PrefsBackend::Get().SetInt(kShownKey, shown ? 1 : 0);
  Refresh();
}

// The seconds are floored before formatting because {:.0f} alone rounds: 59.7 would read 60s, but
// shows as 59s.
std::string FlowOverlay::FormatFigures(const park::FlowFigures& f, bool bottleneck) {
  // Whole seconds: the plate is read at a glance.
  std::string text =
      fmt::format("in {}/min  out {}/min\nfull {:.0f}s  empty {:.0f}s", f.inPerMinute,
                  f.outPerMinute, std::floor(f.fullSeconds), std::floor(f.emptySeconds));
  if (bottleneck) text += "\nBOTTLENECK";
  return text;
}

void FlowOverlay::BuildLabels() {
  park::FlowMeter* meter = _meter.Get();
  ph::Node* views = _views.Get();
  if (!meter || !views) return;
  // Plates are appended in station order, so _labels[i] belongs to station i. Starting at the
  // current size lets this run on every refresh and add plates only for stations that have none
  // yet.
  for (int i = static_cast<int>(_labels.size()); i < meter->StationCount(); ++i) {
    const park::FlowMeter::Station& station = meter->GetStation(i);
    auto& rect = ph::ui::CreateElement(*views, "FlowLabel_" + station.name);
    rect.SetSizeDelta({440, 170});
    ph::Node& root = rect.GetNode();
    auto& plate = root.AddComponent<ph::ui::Image>(kPlate);
    plate.SetRaycastTarget(false);  // the park stays playable under the plates
    auto& textRect = ph::ui::CreateElement(root, "Figures").Stretch();
    auto& text = textRect.GetNode().AddComponent<ph::ui::Text>("", 34);
    text.SetBold(true);
    textRect.GetNode().AddComponent<ph::ui::ShadowEffect>(glm::vec4(0, 0, 0, 0.6f),
                                                          glm::vec2(2, -3));
    root.AddComponent<HighContrastStyle>();
    auto& display = root.AddComponent<AboveTargetDisplay>();
    display.SetOffset({0, kHeight, 0});
    display.SetAnimationEnabled(false);
    display.Initialize(station.node, true);
    root.SetActive(false);
    _labels.push_back({ph::Ref<ph::Node>(root), ph::Ref<AboveTargetDisplay>(display),
                       ph::Ref<ph::ui::Image>(plate), ph::Ref<ph::ui::Text>(text)});
  }
}

void FlowOverlay::LateUpdate() {
  Refresh();
}

void FlowOverlay::Refresh() {
  park::FlowMeter* meter = _meter.Get();
  if (!meter) return;
  if (_shown) BuildLabels();
  // While the overlay is hidden -1 is used, which equals no label index.
  const int bottleneck = _shown ? meter->Bottleneck() : -1;
  const bool contrast = AccessibilitySettings::Of(GetEngine()).HighContrast();
  for (int i = 0; i < static_cast<int>(_labels.size()); ++i) {
    Label& label = _labels[i];
    AboveTargetDisplay* display = label.display.Get();
    if (!display) continue;
    const bool open = _shown && meter->IsOpen(i);
    // Show and Hide are called only on a change, not on every frame.
    if (open != display->IsShown()) open ? display->Show() : display->Hide();
    // A closed plate keeps its old text and mark, which LabelText and LabelMarked have to allow
    // for.
    if (!open) continue;
    label.marked = i == bottleneck;
    if (ph::ui::Text* text = label.text.Get())
      text->SetText(FormatFigures(meter->Figures(i), label.marked));
    if (ph::ui::Image* plate = label.plate.Get()) {
      glm::vec4 c = label.marked ? kBottleneckPlate : kPlate;
      // High contrast still keeps the marked plate apart from the others, by a darker, fully
      // opaque orange against near-black.
      if (contrast)
        c = label.marked ? glm::vec4(0.75f, 0.25f, 0.0f, 1.0f) : glm::vec4(0, 0, 0, 0.95f);
      plate->SetColor(c);
    }
  }
}

std::string FlowOverlay::LabelText(int index) const {
  if (index < 0 || index >= static_cast<int>(_labels.size())) return {};
  const Label& label = _labels[index];
  if (!label.display || !label.display->IsShown() || !label.text) return {};
  return label.text->GetText();
}

bool FlowOverlay::LabelMarked(int index) const {
  // The text test rejects a mark left over from before the plate was hidden.
  return index >= 0 && index < static_cast<int>(_labels.size()) && _labels[index].marked &&
         !LabelText(index).empty();
}

}  // namespace ui
