#pragma once
// Device backend: rumbles the first connected SDL game controller. Without one (the usual
// desktop case, and the build machines) a call does nothing. The game-controller subsystem
// is started on the first call, not at construction, so an engine that never vibrates never
// touches SDL.

#include <cstdint>

#include "platform/haptics/haptics.h"

struct _SDL_GameController;

namespace ph {

// How one kind feels on a controller: motor strengths (0..65535) and length.
struct RumblePattern {
  uint16_t lowFrequency;
  uint16_t highFrequency;
  uint32_t durationMs;
};

RumblePattern RumbleFor(HapticKind kind);

class SdlHapticsBackend : public IHapticsBackend {
 public:
  SdlHapticsBackend() = default;
  ~SdlHapticsBackend() override;
  SdlHapticsBackend(const SdlHapticsBackend&) = delete;
  SdlHapticsBackend& operator=(const SdlHapticsBackend&) = delete;

  bool Play(HapticKind kind) override;
  // True when a controller is attached now (opens it if needed).
  bool HasController();

 private:
  bool EnsureSubsystem();

  _SDL_GameController* _controller = nullptr;
  bool _triedInit = false;
  bool _initialised = false;
};

}  // namespace ph
