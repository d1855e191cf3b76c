#pragma once
// ReplayPlayer: plays a replay's input back at the start of each frame's input phase. From its
// creation the joystick axes are overridden (live devices steer nothing), and each entry is
// applied in the first frame whose unscaled time has reached it: the axes through the
// override, pointer events straight into ph::PointerState.

#include "app/replay.h"
#include "platform/core/engine.h"

namespace app {

class ReplayPlayer {
 public:
  ReplayPlayer(ph::Engine& engine, Replay replay);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Every entry applied and the replay's end time reached.
  bool Finished() const;

 private:
  void Apply();
  // The settings page, if open, shows a value changed by an entry.
  void RefreshMenu();

  ph::Engine& _engine;
  ph::Engine::HookId _hook = 0;
  Replay _replay;
  size_t _next = 0;
};

}  // namespace app
