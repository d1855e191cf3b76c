/*
 * Plays a Replay into a running engine by making, at the recorded times, the calls that the
 * player's input led to. The constructor takes over the joystick axes and hooks Apply into the
 * Input phase; each run applies the entries that have come due and moves _next past them. The
 * destructor undoes both, so the engine has to outlive the player.
 */
#include "app/replay_player.h"

#include "platform/core/game_speed.h"
#include "platform/input/joystick_axes.h"
#include "platform/input/pointer_state.h"
#include "ui/accessibility_settings.h"
#include "ui/flow_overlay.h"
#include "ui/pause_menu.h"
#include "ui/settings_switches.h"
#include "ui/upgrade_panel.h"
#include "ui/volume_settings.h"

namespace app {

namespace {
// Frame times summed in double drift by far less than this over hours.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

ReplayPlayer::ReplayPlayer(ph::Engine& engine, Replay replay)
    : _engine(engine), _replay(std::move(replay)) {
  // Holds the axes at zero until the first Axes entry sets them.
  _engine.System<ph::JoystickAxes>().SetOverride(0, 0);
  // The hook keeps a pointer to this object, which must stay at its address until the destructor
  // removes the hook.
  _hook = _engine.AddHook(ph::FramePhase::Input, [this] { Apply(); });
}

ReplayPlayer::~ReplayPlayer() {
  _engine.RemoveHook(_hook);
  if (auto* axes = _engine.FindSystem<ph::JoystickAxes>()) axes->ClearOverride();
}

bool ReplayPlayer::Finished() const {
  // Both halves are needed: entries may lie beyond the duration, and the duration may run on after
  // the last entry.
  return _next >= _replay.input.size() &&
         _engine.GetClock().unscaledTime + kTimeEpsilon >= _replay.EndTime();
}

void ReplayPlayer::RefreshMenu() {
  // For settings changed here and not through a menu row, which would otherwise go on showing the
  // old value.
  if (auto* menu = _engine.FindComponent<ui::PauseMenu>(true)) menu->RefreshRows();
}

void ReplayPlayer::Apply() {
  const double now = _engine.GetClock().unscaledTime;
  ph::JoystickAxes& axes = _engine.System<ph::JoystickAxes>();
  ph::PointerState& pointer = _engine.System<ph::PointerState>();
  // Stops at the first entry still ahead, which relies on the list being in time order. A long
  // frame can apply several: going from 1.4 to 1.6 performs a press at 1.5 and a release at 1.6 in
  // one call. The epsilon lets a clock at 1.5999999995 count as 1.6.
  for (; _next < _replay.input.size() && _replay.input[_next].at <= now + kTimeEpsilon; ++_next) {
    const ReplayEntry& e = _replay.input[_next];
    switch (e.kind) {
      case ReplayEntry::Kind::Axes:
        axes.SetOverride(e.axes.x, e.axes.y);
        break;
      case ReplayEntry::Kind::Press:
        pointer.Press(e.position);
        break;
      case ReplayEntry::Kind::Move:
        pointer.MoveTo(e.position);
        break;
      case ReplayEntry::Kind::Release:
        pointer.Release(e.position);
        break;
      case ReplayEntry::Kind::Speed:
        _engine.System<ph::GameSpeed>().SetSpeed(e.speed);
        break;
      case ReplayEntry::Kind::Pause:
        // Through the menu, so the replay's taps find it open as the player did.
        if (auto* menu = _engine.FindComponent<ui::PauseMenu>(true)) {
          // The entry names the state to reach, so it opens or closes and does not toggle.
          if (e.paused) {
            menu->Open();
          } else {
            menu->Close();
          }
        } else {
          // A scene without a pause menu still has to stop and resume its clock.
          _engine.System<ph::GameSpeed>().SetPaused(e.paused);
        }
        break;
      case ReplayEntry::Kind::Sound:
        ui::SetSoundOn(_engine, e.on);
        break;
      case ReplayEntry::Kind::Vibration:
        ui::SetVibrationOn(_engine, e.on);
        break;
      case ReplayEntry::Kind::Music:
        ui::SetMusicOn(e.on);
        break;
      case ReplayEntry::Kind::HighContrast:
        ui::AccessibilitySettings::Of(_engine).SetHighContrast(e.on);
        RefreshMenu();
        break;
      case ReplayEntry::Kind::FlowOverlay:
        if (auto* overlay = _engine.FindComponent<ui::FlowOverlay>(true)) overlay->SetShown(e.on);
        RefreshMenu();
        break;
      case ReplayEntry::Kind::UiScale:
        ui::AccessibilitySettings::Of(_engine).SetScalePercent(e.percent);
        RefreshMenu();
        break;
      case ReplayEntry::Kind::MasterVolume:
        ui::SetVolume(ui::VolumeChannel::Master, e.volume);
        RefreshMenu();
        break;
      case ReplayEntry::Kind::MusicVolume:
        ui::SetVolume(ui::VolumeChannel::Music, e.volume);
        RefreshMenu();
        break;
      case ReplayEntry::Kind::EffectsVolume:
        ui::SetVolume(ui::VolumeChannel::Effects, e.volume);
        RefreshMenu();
        break;
      // The entry counts buttons from 1 and the panel from 0, so 2 presses index 1. If the panel
      // is not taking presses the entry is used up, not kept for a later frame.
      case ReplayEntry::Kind::Upgrade:
        // As the key did: only while the panel takes presses.
        if (auto* panel = _engine.FindComponent<ui::UpgradePanel>(true);
            panel && panel->IsInteractable())
          panel->PressButton(e.button - 1);
        break;
    }
  }
}

}  // namespace app
