/*
 * Merges keyboard, controllers, a floating on-screen stick and programmed steering into one
 * movement vector. HandleEvent only updates the stored state of keys, sticks and the steering
 * pointer; Axes computes the result from it on each call, so there is no per-frame update. The
 * press, drag and release of one pointer drive both the floating stick and tap detection. Devices
 * are opened only once OpenControllers has started the SDL subsystem.
 */
#include "platform/input/joystick_axes.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/log.h"

namespace ph {

namespace {

glm::vec2 ClampLength(glm::vec2 v, float max) {
  // Shortens only: a vector within max comes back unchanged, so zero is never divided by.
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  return len > max ? v * (max / len) : v;
}

// Below the dead zone nothing; beyond it the travel is rescaled so that the edge of the dead
// zone reads 0 and full travel reads 1, with the direction kept.
glm::vec2 RadialDeadZone(glm::vec2 v, float deadZone) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len <= deadZone || len <= 0) return glm::vec2(0.0f);
  // With a dead zone of 0.2, a push of 0.6 reads (0.6 - 0.2) / 0.8 = 0.5. The 1e-6 floor avoids
  // division by zero when the dead zone is 1.
  const float scaled = std::min(1.0f, (len - deadZone) / std::max(1.0f - deadZone, 1e-6f));
  return v * (scaled / len);
}

float StickValue(Sint16 raw) {
  // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
  return std::clamp(raw / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

// Standalone use gets private bindings; the engine constructor below shares the engine's
// KeyBindings.
JoystickAxes::JoystickAxes()
    : _ownBindings(std::make_unique<KeyBindings>()), _bindings(_ownBindings.get()) {}
JoystickAxes::JoystickAxes(Engine& engine) : _bindings(&engine.System<KeyBindings>()) {}

// The first match wins, in the order left, right, up, down, if a key is bound to several
// directions.
std::optional<JoystickAxes::Key> JoystickAxes::KeyOf(int scancode) const {
  if (_bindings->Matches(KeyAction::MoveLeft, scancode)) return Key::Left;
  if (_bindings->Matches(KeyAction::MoveRight, scancode)) return Key::Right;
  if (_bindings->Matches(KeyAction::MoveUp, scancode)) return Key::Up;
  if (_bindings->Matches(KeyAction::MoveDown, scancode)) return Key::Down;
  return std::nullopt;
}

JoystickAxes::~JoystickAxes() {
  // Controllers are closed before the subsystem that serves them is released.
  for (auto& [id, c] : _controllers)
    if (c.handle) SDL_GameControllerClose(c.handle);
  if (_controllersOpened) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void JoystickAxes::SetSettings(const JoystickSettings& settings) {
  _settings = settings;
  // The radius may have changed, so the drawn knob is placed again at once.
  UpdateKnob();
}

glm::vec2 JoystickAxes::Digital(const std::set<Key>& keys) {
  // Opposite keys cancel out. Right and up give (1, 1), which is scaled to about (0.71, 0.71).
  glm::vec2 v{0.0f};
  if (keys.count(Key::Right)) v.x += 1;
  if (keys.count(Key::Left)) v.x -= 1;
  if (keys.count(Key::Up)) v.y += 1;
  if (keys.count(Key::Down)) v.y -= 1;
  // A diagonal reaches as far as a stick pushed the same way, not further.
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  return len > 1 ? v / len : v;
}

glm::vec2 JoystickAxes::KeyboardAxes() const {
  return Digital(_keys);
}

glm::vec2 JoystickAxes::ControllerAxes() const {
  // All controllers count, stick and d-pad alike. Each stick is clamped before its dead zone is
  // applied, since a corner position can be longer than 1.
  glm::vec2 sum{0.0f};
  for (const auto& [id, c] : _controllers) {
    sum += RadialDeadZone(ClampLength(c.stick, 1.0f), _settings.stickDeadZone);
    sum += Digital(c.dpad);
  }
  return ClampLength(sum, 1.0f);
}

glm::vec2 JoystickAxes::FloatingAxes() const {
  // A radius of zero or less turns the floating stick off and keeps the division below valid.
  if (!_view.visible || _settings.floatingRadius <= 0) return glm::vec2(0.0f);
  // With the centre at (100, 100), radius 50 and the pointer at (100, 75), the offset is (0,
  // -0.5), which flips to (0, 0.5): half speed forward.
  glm::vec2 offset = (_pointerAt - _view.centre) / _settings.floatingRadius;
  offset.y = -offset.y;  // screen y runs down; forward is up the screen
  offset = ClampLength(offset, 1.0f);
  const float len = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  // Unlike the controller dead zone, this one is a plain cut-off: beyond it the offset is not
  // rescaled.
  return len < _settings.floatingDeadZone ? glm::vec2(0.0f) : offset;
}

glm::vec2 JoystickAxes::DeviceAxes() const {
  return ClampLength(KeyboardAxes() + ControllerAxes() + FloatingAxes(), 1.0f);
}

glm::vec2 JoystickAxes::Axes() const {
  // An override replaces everything, steering included, rather than adding to it.
  if (_override) return *_override;
  return ClampLength(DeviceAxes() + _steering, 1.0f);
}

void JoystickAxes::SetSteering(glm::vec2 steering) {
  _steering = ClampLength(steering, 1.0f);
}

std::optional<glm::vec2> JoystickAxes::TakeTap() {
  // Reading a tap consumes it, so each tap is reported once; a newer tap overwrites an unread one.
  auto tap = _tap;
  _tap.reset();
  return tap;
}

float JoystickAxes::GetAxis(std::string_view name) const {
  if (name == kHorizontal) return Axes().x;
  if (name == kVertical) return Axes().y;
  return 0;
}

void JoystickAxes::SetOverride(float horizontal, float vertical) {
  // Each axis is clamped on its own, so (1, 1) is kept and Axes returns it without shortening it.
  _override = glm::vec2(std::clamp(horizontal, -1.0f, 1.0f), std::clamp(vertical, -1.0f, 1.0f));
}

void JoystickAxes::ReleaseAll() {
  // Ends key and pointer input without recording a tap. Controller state, steering and any
  // override stay as they are.
  _pressedCodes.clear();
  _keys.clear();
  _stickPointer.reset();
  _view.visible = false;
}

glm::vec2 JoystickAxes::TouchToWindow(float x, float y) const {
  // SDL reports finger positions as fractions of the window: 0.5 across a window 1280 wide is 640.
  return {x * _windowSize.x, y * _windowSize.y};
}

void JoystickAxes::PressAt(glm::vec2 position, PointerId pointer) {
  // One pointer steers at a time; other fingers (or the mouse meanwhile) are left alone. A
  // press on the UI never becomes the steering pointer, even when dragged off the widget,
  // while another finger may steer as it holds a button.
  if (_stickPointer) return;
  // The pointer is not remembered, so its later drags and release fail the comparison with
  // _stickPointer and are ignored.
  if (_isPointerOverUi && _isPointerOverUi(position)) return;
  _stickPointer = pointer;
  _pointerAt = position;
  _farthestDrag = 0;
  _view.visible = true;
  // The stick is centred wherever the press lands, so a press alone steers nowhere.
  _view.centre = position;
  UpdateKnob();
}

void JoystickAxes::DragTo(glm::vec2 position, PointerId pointer) {
  if (_stickPointer != pointer) return;
  _pointerAt = position;
  // The farthest distance is kept, not the current one, so a drag that returns to its start does
  // not count as a tap.
  _farthestDrag = std::max(_farthestDrag, glm::length(position - _view.centre));
  UpdateKnob();
}

void JoystickAxes::ReleasePointer(PointerId pointer) {
  if (_stickPointer != pointer) return;
  // The tap is placed where the press began, not where it was let go.
  if (_farthestDrag <= _settings.tapSlop) _tap = _view.centre;
  _stickPointer.reset();
  _view.visible = false;
}

void JoystickAxes::UpdateKnob() {
  _view.radius = _settings.floatingRadius;
  // The knob stops at the rim, while _pointerAt keeps the true position.
  _view.knob = _view.centre + ClampLength(_pointerAt - _view.centre, _view.radius);
}

bool JoystickAxes::OpenControllers(const std::filesystem::path& mappingsFile) {
  // Starting the subsystem once matches the single quit in the destructor, however often this is
  // called.
  if (!_controllersOpened) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      log::Warning(std::string("Game controllers unavailable: ") + SDL_GetError());
      return false;
    }
    _controllersOpened = true;
  }
  // Before opening any: a device is mapped when it is opened.
  std::error_code ec;
  // Mappings are optional: a missing file is skipped and an unreadable one only logs a warning.
  // The error_code overload keeps the file test from throwing.
  if (!mappingsFile.empty() && std::filesystem::is_regular_file(mappingsFile, ec)) {
    const int added = SDL_GameControllerAddMappingsFromFile(mappingsFile.c_str());
    if (added < 0) {
      log::Warning("Game controller mappings in " + mappingsFile.string() +
                   " cannot be read: " + SDL_GetError());
    } else {
      log::Info("Game controller mappings: " + std::to_string(added) + " from " +
                mappingsFile.string());
    }
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) OpenDevice(i);
  return true;
}

void JoystickAxes::OpenDevice(int deviceIndex) {
  if (!_controllersOpened) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A device can come both from the scan in OpenControllers and from an added event. Opening it
  // twice would need two closes, as SDL counts opens. The handle is tested too, because input
  // events can create an entry without one.
  if (id >= 0 && _controllers.count(id) && _controllers[id].handle) return;
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (!handle) {
    log::Warning(std::string("Cannot open game controller: ") + SDL_GetError());
    return;
  }
  // Entries are keyed by instance id, which later events carry; a device index can shift as
  // devices come and go.
  const SDL_JoystickID opened = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  _controllers[opened].handle = handle;
  log::Info(std::string("Game controller connected: ") + SDL_GameControllerName(handle));
}

void JoystickAxes::HandleEvent(const SDL_Event& e) {
  auto dpad = [](Uint8 button) -> std::optional<Key> {
    switch (button) {
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
      case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
      default:
        return std::nullopt;
    }
  };
  // The flag sets the mouse apart from a finger whose id is also 0.
  const PointerId mouse{true, 0};

  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // W and the up arrow held together, then one let go: still up. So each key position
      // is tracked, and a direction holds while any of its keys does.
      // A key let go is forgotten even if it steers no more (rebound while held).
      const bool held = _pressedCodes.erase(e.key.keysym.scancode) > 0;
      // Keys that neither steer nor were held leave the state untouched.
      if (!KeyOf(e.key.keysym.scancode) && !held) break;
      if (e.type == SDL_KEYDOWN && KeyOf(e.key.keysym.scancode))
        _pressedCodes.insert(e.key.keysym.scancode);
      // Rebuilt from the held keys under the current bindings, so a rebound key takes its new
      // direction at the next key event that gets here.
      _keys.clear();
      for (int code : _pressedCodes)
        if (auto k = KeyOf(code)) _keys.insert(*k);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthetic mouse events; the finger events steer for them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      PressAt({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, mouse);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      DragTo({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, mouse);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      ReleasePointer(mouse);
      break;
    case SDL_FINGERDOWN:
      PressAt(TouchToWindow(e.tfinger.x, e.tfinger.y), PointerId{false, e.tfinger.fingerId});
      break;
    case SDL_FINGERMOTION:
      DragTo(TouchToWindow(e.tfinger.x, e.tfinger.y), PointerId{false, e.tfinger.fingerId});
      break;
    case SDL_FINGERUP:
      ReleasePointer(PointerId{false, e.tfinger.fingerId});
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; in the removal event below it is an instance
      // id.
      OpenDevice(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = _controllers.find(e.cdevice.which);
      if (it == _controllers.end()) break;
      if (it->second.handle) SDL_GameControllerClose(it->second.handle);
      // Erasing the entry also drops its last stick and d-pad state, so an unplugged controller
      // cannot keep steering.
      _controllers.erase(it);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // Creates the entry if the id is new, with no handle; hence the handle checks before
      // closing.
      Controller& c = _controllers[e.caxis.which];
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) c.stick.x = StickValue(e.caxis.value);
      // The stick reports down as positive.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) c.stick.y = -StickValue(e.caxis.value);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto k = dpad(e.cbutton.button);
      if (!k) break;
      Controller& c = _controllers[e.cbutton.which];
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        c.dpad.insert(*k);
      } else {
        c.dpad.erase(*k);
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        _windowSize = {static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)};
      break;
    default:
      break;
  }
}

}  // namespace ph
