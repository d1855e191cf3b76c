#pragma once
// ReplayRecorder: writes down, once per frame at the end of the input phase, what the player
// steered with: the joystick axes when they change and the primary pointer's press, moves and
// release, the game speed, the pause, the sound, vibration and music switches, the three
// volumes, the UI size, high
// contrast and the flow overlay when they change, and the upgrade panel's buttons pressed by
// keys. Create it after the window's event hook, so that it sees each frame's input. The
// recording names the level it was made on: a replay without one plays the level "slice".

#include <optional>
#include <string>

#include "app/replay.h"
#include "platform/core/engine.h"
#include "ui/flow_overlay.h"
#include "ui/settings_switches.h"
#include "ui/volume_settings.h"

namespace app {

class ReplayRecorder {
 public:
  ReplayRecorder(ph::Engine& engine, uint32_t seed, std::string level);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // What was recorded so far, ending now.
  Replay Recording() const;

 private:
  void Sample();
  void SampleSwitches(double at);
  void SampleVolumes(double at);
  void SampleAccessibility(double at);
  void SampleFlowOverlay(double at);

  ph::Engine& _engine;
  ph::Engine::HookId _hook = 0;
  Replay _replay;
  bool _sampledAxes = false;
  glm::vec2 _lastAxes{0.0f};
  glm::vec2 _lastPointer{0.0f};
  int _lastSpeed = 1;
  bool _lastPaused = false;
  // From the first frame the services hold them (the stored states are not changes).
  std::optional<ui::SwitchStates> _lastSwitches;
  std::optional<ui::VolumeStates> _lastVolumes;
  std::optional<int> _lastUiScale;
  bool _lastHighContrast = false;
  // Found once per game scene.
  ph::Ref<ui::FlowOverlay> _overlay;
  bool _lastOverlayShown = false;
};

}  // namespace app
