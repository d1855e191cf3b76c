#include "platform/core/game_speed.h"

#include <algorithm>

namespace ph {

GameSpeed::GameSpeed(Engine& engine) : _engine(engine) {}

bool GameSpeed::SetSpeed(int speed) {
  if (std::find(kSpeeds.begin(), kSpeeds.end(), speed) == kSpeeds.end()) return false;
  if (speed == _speed) return true;
  _speed = speed;
  Apply();
  return true;
}

void GameSpeed::SetPaused(bool paused) {
  if (paused == _paused) return;
  _paused = paused;
  Apply();
}

void GameSpeed::Apply() {
  // Takes effect from the next frame: this one's scaled time was taken at its start.
  _engine.GetClock().timeScale = _paused ? 0.0f : static_cast<float>(_speed);
  _onChanged.Raise();
}

}  // namespace ph
