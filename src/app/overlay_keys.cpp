/*
 * Maps a key press to a change of the flow overlay or the accessibility settings.
 * HandleOverlayKeys filters the events, Apply finds the bound action and carries it out, and an
 * open settings page is then refreshed.
 */
#include "app/overlay_keys.h"

#include "platform/core/engine.h"
#include "platform/input/key_bindings.h"
#include "ui/accessibility_settings.h"
#include "ui/flow_overlay.h"
#include "ui/pause_menu.h"

namespace app {

namespace {

// The actions are tried in order, so if two share a key the first one wins. A bound key counts as
// handled even when there is no overlay to toggle.
bool Apply(ph::Engine& engine, int scancode) {
  const auto& keys = engine.System<ph::KeyBindings>();
  ui::AccessibilitySettings& settings = ui::AccessibilitySettings::Of(engine);
  if (keys.Matches(ph::KeyAction::FlowOverlay, scancode)) {
    if (auto* overlay = engine.FindComponent<ui::FlowOverlay>(true)) overlay->Toggle();
  } else if (keys.Matches(ph::KeyAction::HighContrast, scancode)) {
    settings.SetHighContrast(!settings.HighContrast());
  } else if (keys.Matches(ph::KeyAction::UiSmaller, scancode)) {
    settings.StepScale(-1);
  } else if (keys.Matches(ph::KeyAction::UiLarger, scancode)) {
    settings.StepScale(1);
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool HandleOverlayKeys(ph::Engine& engine, const SDL_Event& event) {
  // Repeats are dropped, or holding the key would flip the overlay and the contrast back and
  // forth.
  if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
  if (!Apply(engine, event.key.keysym.scancode)) return false;
  // The settings page, if open, shows the new values.
  if (auto* menu = engine.FindComponent<ui::PauseMenu>(true)) menu->RefreshRows();
  return true;
}

}  // namespace app
