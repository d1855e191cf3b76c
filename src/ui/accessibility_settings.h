#pragma once
// AccessibilitySettings: the player's size for the UI (75 to 200 %, in steps of 25) and the
// high-contrast look of labels and counters. Both are stored in the preference store under
// keys of their own and read once when the engine first asks; every change is stored at once
// and announced, so the HUD canvas and the labels follow while the game runs.

#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace ui {

class AccessibilitySettings : public ph::EngineSystem {
 public:
  static constexpr const char* kUiScaleKey = "UiScalePercent";
  static constexpr const char* kHighContrastKey = "UiHighContrast";
  static constexpr int kMinScalePercent = 75;
  static constexpr int kMaxScalePercent = 200;
  static constexpr int kDefaultScalePercent = 100;
  static constexpr int kScaleStep = 25;

  explicit AccessibilitySettings(ph::Engine& engine);
  static AccessibilitySettings& Of(ph::Engine& engine) {
    return engine.System<AccessibilitySettings>();
  }

  int ScalePercent() const { return _scalePercent; }
  float Scale() const { return static_cast<float>(_scalePercent) / 100.0f; }
  // Clamped to 75 .. 200; a stored value outside (an edited save) reads clamped too.
  void SetScalePercent(int percent);
  // One step up or down, stopping at the ends.
  void StepScale(int steps) { SetScalePercent(_scalePercent + steps * kScaleStep); }

  bool HighContrast() const { return _highContrast; }
  void SetHighContrast(bool on);

  ph::Event<>& OnChanged() { return _onChanged; }

 private:
  int _scalePercent = kDefaultScalePercent;
  bool _highContrast = false;
  ph::Event<> _onChanged;
};

}  // namespace ui
