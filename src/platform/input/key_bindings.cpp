/*
 * Holds one table row per action and answers name, label and default-key lookups from it. A
 * KeyBindings object starts with a copy of the defaults and answers Matches and KeyNames from its
 * own lists, so rebinding leaves the table untouched. Changes go through SetKeys, which Capture
 * also uses, or ResetAll, and both raise the change event once the new keys are stored.
 */
#include "platform/input/key_bindings.h"

#include <SDL.h>

#include <algorithm>

namespace ph {

namespace {

struct ActionInfo {
  KeyAction action;
  std::string_view name;
  std::string_view label;
  std::vector<SDL_Scancode> defaults;
};

const std::array<ActionInfo, kKeyActionCount>& Actions() {
  // Info indexes this table by the enum's value, so the rows must stand in the order of KeyAction,
  // one for each value. A row out of place would give an action another one's name and keys.
  static const std::array<ActionInfo, kKeyActionCount> actions{{
      {KeyAction::MoveUp, "moveUp", "Walk up", {SDL_SCANCODE_W, SDL_SCANCODE_UP}},
      {KeyAction::MoveDown, "moveDown", "Walk down", {SDL_SCANCODE_S, SDL_SCANCODE_DOWN}},
      {KeyAction::MoveLeft, "moveLeft", "Walk left", {SDL_SCANCODE_A, SDL_SCANCODE_LEFT}},
      {KeyAction::MoveRight, "moveRight", "Walk right", {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}},
      {KeyAction::Pause, "pause", "Pause menu", {SDL_SCANCODE_ESCAPE}},
      {KeyAction::SpeedX1, "speedX1", "Speed x1", {SDL_SCANCODE_1, SDL_SCANCODE_KP_1}},
      {KeyAction::SpeedX2, "speedX2", "Speed x2", {SDL_SCANCODE_2, SDL_SCANCODE_KP_2}},
      {KeyAction::SpeedX4, "speedX4", "Speed x4", {SDL_SCANCODE_3, SDL_SCANCODE_KP_3}},
      {KeyAction::Upgrade1, "upgrade1", "First upgrade", {SDL_SCANCODE_1, SDL_SCANCODE_KP_1}},
      {KeyAction::Upgrade2, "upgrade2", "Second upgrade", {SDL_SCANCODE_2, SDL_SCANCODE_KP_2}},
      {KeyAction::Mute, "mute", "Sound on/off", {SDL_SCANCODE_M}},
      {KeyAction::FlowOverlay, "flowOverlay", "Flow overlay", {SDL_SCANCODE_TAB}},
      {KeyAction::HighContrast, "highContrast", "High contrast", {SDL_SCANCODE_F6}},
      {KeyAction::UiSmaller, "uiSmaller", "Smaller UI", {SDL_SCANCODE_F7}},
      {KeyAction::UiLarger, "uiLarger", "Larger UI", {SDL_SCANCODE_F8}},
  }};
  return actions;
}

const ActionInfo& Info(KeyAction action) {
  return Actions()[static_cast<size_t>(action)];
}

}  // namespace

std::string_view KeyActionName(KeyAction action) {
  return Info(action).name;
}

std::string_view KeyActionLabel(KeyAction action) {
  return Info(action).label;
}

std::optional<KeyAction> KeyActionFromName(std::string_view name) {
  for (const ActionInfo& a : Actions())
    if (a.name == name) return a.action;
  return std::nullopt;
}

std::array<KeyAction, kKeyActionCount> AllKeyActions() {
  std::array<KeyAction, kKeyActionCount> all{};
  for (size_t i = 0; i < kKeyActionCount; ++i) all[i] = Actions()[i].action;
  return all;
}

std::string KeyName(int scancode) {
  const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  // SDL gives an empty string, not null, for a scancode without a name; both read as "?".
  return name && *name ? name : "?";
}

std::optional<int> KeyFromName(std::string_view name) {
  // The copy supplies the terminating zero that SDL needs and a string_view need not have.
  const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return std::nullopt;
  return static_cast<int>(code);
}

KeyBindings::KeyBindings() {
  ResetAll();
}

std::vector<int> KeyBindings::Defaults(KeyAction action) {
  const auto& d = Info(action).defaults;
  return {d.begin(), d.end()};
}

const std::vector<int>& KeyBindings::Keys(KeyAction action) const {
  return _keys[static_cast<size_t>(action)];
}

bool KeyBindings::SetKeys(KeyAction action, std::vector<int> scancodes) {
  if (scancodes.empty() || scancodes.size() > kMaxKeysPerAction) return false;
  auto& keys = _keys[static_cast<size_t>(action)];
  // The same keys in the same order are accepted without raising the event; {W, Up} against {Up,
  // W} counts as a change.
  if (keys == scancodes) return true;
  keys = std::move(scancodes);
  _onChanged.Raise();
  return true;
}

void KeyBindings::ResetAll() {
  // One event follows the whole reset, and it is raised even if the keys were the defaults
  // already.
  for (const ActionInfo& a : Actions()) _keys[static_cast<size_t>(a.action)] = Defaults(a.action);
  _onChanged.Raise();
}

bool KeyBindings::Matches(KeyAction action, int scancode) const {
  const auto& keys = Keys(action);
  return std::find(keys.begin(), keys.end(), scancode) != keys.end();
}

std::string KeyBindings::KeyNames(KeyAction action) const {
  std::string out;
  for (int key : Keys(action)) out += (out.empty() ? "" : " / ") + KeyName(key);
  return out;
}

bool KeyBindings::Capture(int scancode) {
  if (!_capturing) return false;
  const KeyAction action = *_capturing;
  // Ended before SetKeys raises the event, so a listener sees no capture running and may begin the
  // next one.
  _capturing.reset();
  // Escape leaves the binding as it was, yet the press still counts as used up.
  if (scancode != SDL_SCANCODE_ESCAPE) SetKeys(action, {scancode});
  return true;
}

}  // namespace ph
