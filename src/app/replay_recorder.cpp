#include "app/replay_recorder.h"

#include <utility>

#include "app/upgrade_keys.h"
#include "platform/core/game_speed.h"
#include "platform/input/joystick_axes.h"
#include "platform/input/pointer_state.h"
#include "ui/accessibility_settings.h"

namespace app {

ReplayRecorder::ReplayRecorder(ph::Engine& engine, uint32_t seed, std::string level)
    : _engine(engine) {
  _replay.seed = seed;
  _replay.level = std::move(level);
  _engine.System<UpgradeKeyPresses>();
  _hook = _engine.AddHook(ph::FramePhase::Input, [this] { Sample(); });
}

ReplayRecorder::~ReplayRecorder() {
  _engine.RemoveHook(_hook);
}

Replay ReplayRecorder::Recording() const {
  Replay r = _replay;
  r.duration = _engine.GetClock().unscaledTime;
  return r;
}

void ReplayRecorder::Sample() {
  const double at = _engine.GetClock().unscaledTime;
  const glm::vec2 axes = _engine.System<ph::JoystickAxes>().Axes();
  if (!_sampledAxes || axes != _lastAxes) {
    _replay.input.push_back({.at = at, .kind = ReplayEntry::Kind::Axes, .axes = axes});
    _sampledAxes = true;
    _lastAxes = axes;
  }
  // The keys change these before this hook runs; the menu's buttons after it, so those come
  // a frame late here, where playing them back changes nothing the replayed tap did not.
  const ph::GameSpeed& speed = _engine.System<ph::GameSpeed>();
  if (speed.Speed() != _lastSpeed) {
    _replay.input.push_back({.at = at, .kind = ReplayEntry::Kind::Speed, .speed = speed.Speed()});
    _lastSpeed = speed.Speed();
  }
  if (speed.IsPaused() != _lastPaused) {
    _replay.input.push_back(
        {.at = at, .kind = ReplayEntry::Kind::Pause, .paused = speed.IsPaused()});
    _lastPaused = speed.IsPaused();
  }
  SampleSwitches(at);
  SampleVolumes(at);
  SampleAccessibility(at);
  SampleFlowOverlay(at);
  // The keys pressed these before this hook, in this frame.
  for (int button : std::exchange(_engine.System<UpgradeKeyPresses>().buttons, {}))
    _replay.input.push_back({.at = at, .kind = ReplayEntry::Kind::Upgrade, .button = button});
  const ph::PointerState& pointer = _engine.System<ph::PointerState>();
  const glm::vec2 p = pointer.Position();
  auto add = [&](ReplayEntry::Kind kind) {
    _replay.input.push_back({.at = at, .kind = kind, .position = p});
    _lastPointer = p;
  };
  // A tap within one frame is a press and a release in that frame: both are kept.
  if (pointer.PressedThisFrame()) add(ReplayEntry::Kind::Press);
  if (pointer.Held() && !pointer.PressedThisFrame() && p != _lastPointer)
    add(ReplayEntry::Kind::Move);
  if (pointer.ReleasedThisFrame()) add(ReplayEntry::Kind::Release);
}

// The M key and the menu's rows by keys change these before this hook; a tap on the settings
// bar or a row after it, recorded a frame late, where playing it back is a no-op.
void ReplayRecorder::SampleSwitches(double at) {
  const std::optional<ui::SwitchStates> now = ui::CurrentSwitches();
  if (!now) return;
  if (_lastSwitches) {
    auto add = [&](ReplayEntry::Kind kind, bool was, bool is) {
      if (was != is) _replay.input.push_back({.at = at, .kind = kind, .on = is});
    };
    add(ReplayEntry::Kind::Sound, _lastSwitches->sound, now->sound);
    add(ReplayEntry::Kind::Vibration, _lastSwitches->vibration, now->vibration);
    add(ReplayEntry::Kind::Music, _lastSwitches->music, now->music);
  }
  _lastSwitches = now;
}

// As the switches: the keys on a row step them before this hook, a tap after it.
void ReplayRecorder::SampleVolumes(double at) {
  const std::optional<ui::VolumeStates> now = ui::CurrentVolumes();
  if (!now) return;
  if (_lastVolumes) {
    auto add = [&](ReplayEntry::Kind kind, float was, float is) {
      if (was != is) _replay.input.push_back({.at = at, .kind = kind, .volume = is});
    };
    add(ReplayEntry::Kind::MasterVolume, _lastVolumes->master, now->master);
    add(ReplayEntry::Kind::MusicVolume, _lastVolumes->music, now->music);
    add(ReplayEntry::Kind::EffectsVolume, _lastVolumes->effects, now->effects);
  }
  _lastVolumes = now;
}

void ReplayRecorder::SampleAccessibility(double at) {
  const ui::AccessibilitySettings& settings = ui::AccessibilitySettings::Of(_engine);
  if (_lastUiScale) {
    if (settings.ScalePercent() != *_lastUiScale)
      _replay.input.push_back(
          {.at = at, .kind = ReplayEntry::Kind::UiScale, .percent = settings.ScalePercent()});
    if (settings.HighContrast() != _lastHighContrast)
      _replay.input.push_back(
          {.at = at, .kind = ReplayEntry::Kind::HighContrast, .on = settings.HighContrast()});
  }
  _lastUiScale = settings.ScalePercent();
  _lastHighContrast = settings.HighContrast();
}

void ReplayRecorder::SampleFlowOverlay(double at) {
  if (!_overlay) {
    ui::FlowOverlay* overlay = _engine.FindComponent<ui::FlowOverlay>(true);
    if (!overlay) return;
    _overlay = ph::Ref<ui::FlowOverlay>(*overlay);
    _lastOverlayShown = overlay->IsShown();
    return;
  }
  if (_overlay->IsShown() == _lastOverlayShown) return;
  _lastOverlayShown = _overlay->IsShown();
  _replay.input.push_back(
      {.at = at, .kind = ReplayEntry::Kind::FlowOverlay, .on = _lastOverlayShown});
}

}  // namespace app
