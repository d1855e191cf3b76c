#pragma once
// KeyBindings: which keys do what. Keys are SDL scancodes, key positions rather than the
// letters printed on them, so WASD steers from the same place on every layout. Each action
// has one to four keys; one key may serve two actions that never apply at once (1 sets the
// game speed, or presses the upgrade panel's first button while the panel is open).
//
//   auto& keys = engine.System<ph::KeyBindings>();
//   if (keys.Matches(ph::KeyAction::Pause, event.key.keysym.scancode)) ...
//   keys.BeginCapture(ph::KeyAction::MoveUp);  // the next key pressed becomes its key
//
// Reading and writing the player's own bindings (controls.json) is the app's business; this
// holds them and raises OnChanged when they change.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace ph {

enum class KeyAction {
  MoveUp,
  MoveDown,
  MoveLeft,
  MoveRight,
  Pause,
  SpeedX1,
  SpeedX2,
  SpeedX4,
  Upgrade1,
  Upgrade2,
  Mute,
  FlowOverlay,
  HighContrast,
  UiSmaller,
  UiLarger,
};
inline constexpr size_t kKeyActionCount = 15;
inline constexpr size_t kMaxKeysPerAction = 4;

// The action's name in controls.json ("moveUp") and as the menu shows it ("Move up").
std::string_view KeyActionName(KeyAction action);
std::string_view KeyActionLabel(KeyAction action);
std::optional<KeyAction> KeyActionFromName(std::string_view name);
std::array<KeyAction, kKeyActionCount> AllKeyActions();

// SDL's name of a scancode ("W", "Up", "Keypad 1") and back; nullopt for a name SDL does not
// know.
std::string KeyName(int scancode);
std::optional<int> KeyFromName(std::string_view name);

class KeyBindings : public EngineSystem {
 public:
  KeyBindings();
  explicit KeyBindings(Engine&) : KeyBindings() {}

  static std::vector<int> Defaults(KeyAction action);

  const std::vector<int>& Keys(KeyAction action) const;
  // One to kMaxKeysPerAction keys; anything else is refused (false) and nothing changes.
  bool SetKeys(KeyAction action, std::vector<int> scancodes);
  void ResetAll();
  bool Matches(KeyAction action, int scancode) const;
  // "W / Up".
  std::string KeyNames(KeyAction action) const;

  // The next key pressed (Capture) becomes the action's only key; Escape cancels.
  void BeginCapture(KeyAction action) { _capturing = action; }
  void CancelCapture() { _capturing.reset(); }
  std::optional<KeyAction> Capturing() const { return _capturing; }
  // While capturing: takes the key (true: the press is used up). Otherwise false.
  bool Capture(int scancode);

  // Raised after any change of the bindings (not on a capture's start or cancel).
  Event<>& OnChanged() { return _onChanged; }

 private:
  std::array<std::vector<int>, kKeyActionCount> _keys;
  std::optional<KeyAction> _capturing;
  Event<> _onChanged;
};

}  // namespace ph
