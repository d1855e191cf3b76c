#include "platform/haptics/sdl_haptics_backend.h"

#include <SDL.h>

#include <string>

#include "platform/core/log.h"

namespace ph {

RumblePattern RumbleFor(HapticKind kind) {
  // Short and soft for the frequent taps (every visitor handed over), longer and stronger for
  // the rare notifications, so the two can be told apart in the hand.
  switch (kind) {
    case HapticKind::LightImpact:
      return {0x2000, 0x5000, 35};
    case HapticKind::MediumImpact:
      return {0x5000, 0x8000, 55};
    case HapticKind::HeavyImpact:
      return {0xB000, 0xB000, 85};
    case HapticKind::Success:
      return {0x4000, 0x9000, 120};
    case HapticKind::Warning:
      return {0x8000, 0x6000, 160};
    case HapticKind::Failure:
      return {0xC000, 0x7000, 240};
    case HapticKind::Selection:
      return {0x0000, 0x4000, 20};
    case HapticKind::Vibrate:
      return {0xFFFF, 0xFFFF, 400};
    case HapticKind::Default:
      return {0x8000, 0x8000, 200};
  }
  return {0x8000, 0x8000, 200};
}

SdlHapticsBackend::~SdlHapticsBackend() {
  if (_controller) SDL_GameControllerClose(_controller);
  // SDL counts subsystem users, so this only stops what we started.
  if (_initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlHapticsBackend::EnsureSubsystem() {
  if (_initialised) return true;
  if (_triedInit) return false;
  _triedInit = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    // Said once: without the subsystem every later call is silently nothing.
    log::Warning(std::string("Haptics: no game controller support: ") + SDL_GetError());
    return false;
  }
  _initialised = true;
  return true;
}

bool SdlHapticsBackend::HasController() {
  if (!EnsureSubsystem()) return false;
  if (_controller && SDL_GameControllerGetAttached(_controller)) return true;
  if (_controller) {
    SDL_GameControllerClose(_controller);
    _controller = nullptr;
  }
  // Nobody may pump events in a headless run; this refreshes the device list anyway.
  SDL_JoystickUpdate();
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count && !_controller; ++i)
    if (SDL_IsGameController(i)) _controller = SDL_GameControllerOpen(i);
  return _controller != nullptr;
}

bool SdlHapticsBackend::Play(HapticKind kind) {
  if (!HasController()) return false;
  const RumblePattern p = RumbleFor(kind);
  // A controller without motors answers -1; that is as good as no controller.
  return SDL_GameControllerRumble(_controller, p.lowFrequency, p.highFrequency, p.durationMs) == 0;
}

}  // namespace ph
