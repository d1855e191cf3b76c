#pragma once
// GameSpeed: how fast the game clock runs against the real one. The player picks a speed
// (x1, x2, x4) and may pause; the clock's time scale is the speed, or 0 while paused. Paused,
// everything on scaled time stands still (timers, tweens, routines, physics, walking) while
// the unscaled clock, the UI and the sound go on.
//
//   auto& speed = engine.System<ph::GameSpeed>();
//   speed.SetPaused(true);   // timeScale 0
//   speed.SetSpeed(4);       // x4 once resumed
//
// Only this system sets the time scale of a running game, so the scale always says what the
// player chose (and what a replay records).

#include <array>

#include "platform/core/engine.h"
#include "platform/core/event.h"

namespace ph {

class GameSpeed : public EngineSystem {
 public:
  static constexpr std::array<int, 3> kSpeeds{1, 2, 4};

  explicit GameSpeed(Engine& engine);

  int Speed() const { return _speed; }
  // One of kSpeeds; any other value is refused (false) and nothing changes.
  bool SetSpeed(int speed);
  bool IsPaused() const { return _paused; }
  void SetPaused(bool paused);

  // Raised after the speed or the pause changed.
  Event<>& OnChanged() { return _onChanged; }

 private:
  void Apply();

  Engine& _engine;
  int _speed = 1;
  bool _paused = false;
  Event<> _onChanged;
};

}  // namespace ph
