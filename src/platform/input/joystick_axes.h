#pragma once
// JoystickAxes: the steering axes "Horizontal" and "Vertical", each in [-1, 1], from every
// device a player may steer with:
//   - WASD and the arrow keys (by key position, so other keyboard layouts steer the same way),
//     or the keys the player bound to the four walking directions (ph::KeyBindings);
//   - a game controller's left stick (radial dead zone) and its d-pad;
//   - an on-screen floating joystick, as on a phone: it appears where the mouse or a finger
//     presses outside the UI, its knob follows the drag, and the deflection is the knob's
//     offset from the press point over the joystick's radius, at most 1.
//
//   - steering set by the game (click-to-walk walks to a point through it).
//
// Combining: the sources' vectors are added and the sum is clamped to length 1, so two
// sources pushing the same way do not exceed full deflection, opposing ones cancel, and the
// result always lies in the unit disc (the length is the walk's strength). Keys give a
// vector of length 1 too: W+D is (0.707, 0.707), A+D cancels to 0.
// An override (replays, the bot) replaces all sources until it is cleared.
//
//   auto& axes = engine.System<ph::JoystickAxes>();
//   window.AddEventListener([&](const SDL_Event& e) { axes.HandleEvent(e); });
//   axes.SetPointerOverUi([&](glm::vec2 p) { return ui.HitsInteractable(p); });
//   float x = axes.GetAxis("Horizontal");
//
// Positions are window units (the units of SDL's mouse events, y down); touches arrive
// normalised and are scaled by the window size (SetWindowSize, kept up to date by resize
// events).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/engine.h"
#include "platform/input/key_bindings.h"

union SDL_Event;
struct _SDL_GameController;

namespace ph {

struct JoystickSettings {
  // Share of the controller stick's travel that reads as 0; the rest is rescaled to 0..1.
  float stickDeadZone = 0.2f;
  // Drag distance (window units) for full deflection of the floating joystick.
  float floatingRadius = 80.0f;
  // Share of the radius that reads as 0, so that a tap does not nudge the player.
  float floatingDeadZone = 0.05f;
  // How far (window units) a press may wander and still be a tap when let go.
  float tapSlop = 8.0f;
};

// What the UI draws for the floating joystick.
struct FloatingJoystickView {
  bool visible = false;
  glm::vec2 centre{0.0f};  // the press point
  glm::vec2 knob{0.0f};    // the pointer, kept within `radius` of the centre
  float radius = 0;
};

class JoystickAxes : public EngineSystem {
 public:
  static constexpr std::string_view kHorizontal = "Horizontal";
  static constexpr std::string_view kVertical = "Vertical";

  // Without an engine the keys are the default ones; with one, the engine's KeyBindings.
  JoystickAxes();
  explicit JoystickAxes(Engine& engine);
  ~JoystickAxes() override;
  JoystickAxes(const JoystickAxes&) = delete;
  JoystickAxes& operator=(const JoystickAxes&) = delete;

  void HandleEvent(const SDL_Event& event);

  // "Horizontal" (+ right) or "Vertical" (+ forward / up the screen); other names read 0.
  float GetAxis(std::string_view name) const;
  // (Horizontal, Vertical).
  glm::vec2 Axes() const;

  // Each source on its own, before combining.
  glm::vec2 KeyboardAxes() const;
  glm::vec2 ControllerAxes() const;
  glm::vec2 FloatingAxes() const;

  // The game's own steering, added to the devices' (cleared: zero).
  void SetSteering(glm::vec2 steering);
  void ClearSteering() { _steering = glm::vec2(0.0f); }
  glm::vec2 Steering() const { return _steering; }
  // The devices' sum alone: the keys, the controllers and the floating joystick.
  glm::vec2 DeviceAxes() const;

  // A tap: a press outside the UI let go within `tapSlop` of where it went down (window
  // units), the place of the press; each tap is taken once.
  std::optional<glm::vec2> TakeTap();

  void SetOverride(float horizontal, float vertical);
  void ClearOverride() { _override.reset(); }
  bool HasOverride() const { return _override.has_value(); }

  // Asked on each press with the press position; true keeps that press from steering.
  void SetPointerOverUi(std::function<bool(glm::vec2)> isPointerOverUi) {
    _isPointerOverUi = std::move(isPointerOverUi);
  }
  void SetWindowSize(glm::vec2 size) { _windowSize = size; }

  const FloatingJoystickView& FloatingJoystick() const { return _view; }
  const JoystickSettings& Settings() const { return _settings; }
  void SetSettings(const JoystickSettings& settings);

  // Lets go of every key and the floating joystick (the window lost focus: their releases
  // will never arrive). Controller sticks keep reporting and stay.
  void ReleaseAll();

  // Starts SDL's controller support and opens every controller already plugged in; later
  // ones open as they arrive. Without it only events fed by hand reach the stick. Controllers
  // are known by SDL's built-in mappings, $SDL_GAMECONTROLLERCONFIG, and the mappings of
  // `mappingsFile` (a gamecontrollerdb.txt) when that file exists.
  bool OpenControllers(const std::filesystem::path& mappingsFile = {});

 private:
  enum class Key { Left, Right, Up, Down };
  // The mouse, or one finger of a touch screen.
  struct PointerId {
    bool mouse = false;
    long long finger = 0;
    bool operator==(const PointerId&) const = default;
  };
  struct Controller {
    glm::vec2 stick{0.0f};  // raw, y up
    std::set<Key> dpad;
    _SDL_GameController* handle = nullptr;
  };
  static glm::vec2 Digital(const std::set<Key>& keys);
  void PressAt(glm::vec2 position, PointerId pointer);
  void DragTo(glm::vec2 position, PointerId pointer);
  void ReleasePointer(PointerId pointer);
  void UpdateKnob();
  glm::vec2 TouchToWindow(float x, float y) const;
  void OpenDevice(int deviceIndex);

  std::optional<Key> KeyOf(int scancode) const;

  std::unique_ptr<KeyBindings> _ownBindings;
  const KeyBindings* _bindings = nullptr;
  JoystickSettings _settings;
  std::set<int> _pressedCodes;             // SDL scancodes of the steering keys held
  std::set<Key> _keys;                     // the directions they give
  std::map<int, Controller> _controllers;  // by SDL instance id
  bool _controllersOpened = false;

  // The pointer that owns the floating joystick.
  std::optional<PointerId> _stickPointer;
  glm::vec2 _pointerAt{0.0f};
  float _farthestDrag = 0;
  std::optional<glm::vec2> _tap;
  glm::vec2 _steering{0.0f};
  FloatingJoystickView _view;

  std::optional<glm::vec2> _override;
  std::function<bool(glm::vec2)> _isPointerOverUi;
  glm::vec2 _windowSize{1280.0f, 720.0f};
};

}  // namespace ph
