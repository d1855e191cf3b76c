/*
 * Loads the UI scale and the contrast flag from the preferences and writes changes back. A setter
 * ignores an unchanged value; otherwise it updates the field, then the store, and raises the event
 * last, so listeners read the new value.
 */
#include "ui/accessibility_settings.h"

#include <algorithm>

#include "framework/data/prefs_backend.h"

namespace ui {

namespace {

int ClampScale(int percent) {
  return std::clamp(percent, AccessibilitySettings::kMinScalePercent,
                    AccessibilitySettings::kMaxScalePercent);
}

}  // namespace

AccessibilitySettings::AccessibilitySettings(ph::Engine&) {
  const ph::IPrefsStore& store = basalt::PrefsBackend::Get();
  // Clamped on loading too, so an out-of-range stored number does not reach the UI.
  _scalePercent = ClampScale(store.GetInt(kUiScaleKey, kDefaultScalePercent));
  _highContrast = store.GetInt(kHighContrastKey, 0) != 0;
}

void AccessibilitySettings::SetScalePercent(int percent) {
  // Clamping before comparing makes a step beyond either end count as no change: nothing is
  // written or raised.
  percent = ClampScale(percent);
  if (percent == _scalePercent) return;
  _scalePercent = percent;
  basalt::PrefsBackend::Get().SetInt(kUiScaleKey, percent);
  _onChanged.Raise();
}

void AccessibilitySettings::SetHighContrast(bool on) {
  if (on == _highContrast) return;
  _highContrast = on;
  basalt::PrefsBackend::Get().SetInt(kHighContrastKey, on ? 1 : 0);
  _onChanged.Raise();
}

}  // namespace ui
