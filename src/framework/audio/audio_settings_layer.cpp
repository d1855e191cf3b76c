/*
 * Stores the four values and raises the matching event after each store, so a listener that reads
 * the layer back sees the new value. Volume and pitch change by direct write or by tween, and
 * either one first kills the tween already running on that value.
 */
#include "framework/audio/audio_settings_layer.h"

#include "platform/tween/tweens.h"

namespace basalt {

AudioSettingsLayer::~AudioSettingsLayer() {
  // The tweens' update callbacks point at this layer.
  StopVolumeTween();
  StopPitchTween();
}

void AudioSettingsLayer::SetVolume(float volume) {
  // A tween left running would overwrite the new value at its next update.
  StopVolumeTween();
  _volume = volume;
  OnVolumeChanged.Raise(volume);
}

void AudioSettingsLayer::SetPitch(float pitch) {
  StopPitchTween();
  _pitch = pitch;
  OnPitchChanged.Raise(pitch);
}

void AudioSettingsLayer::SetMute(bool mute) {
  if (mute == _mute) return;
  _mute = mute;
  OnMute.Raise(mute);
}

void AudioSettingsLayer::SetPause(bool pause) {
  if (pause == _pause) return;
  _pause = pause;
  OnPause.Raise(pause);
}

// A muted and paused layer raises four events here, an untouched one two.
void AudioSettingsLayer::Reset() {
  StopVolumeTween();
  StopPitchTween();
  SetVolume(1);
  SetPitch(1);
  if (_mute) {
    _mute = false;
    OnMute.Raise(false);
  }
  if (_pause) {
    _pause = false;
    OnPause.Raise(false);
  }
}

ph::Tween AudioSettingsLayer::TweenVolume(float endValue, float duration) {
  StopVolumeTween();
  // Starting from _volume means that replacing a fade which has reached 0.4 carries on from 0.4.
  // The callback writes the field itself, because SetVolume would kill the tween that is calling
  // it.
  _volumeTweener = ph::ValueTo(
      _volume, endValue, duration,
      [this](float value) {
        _volume = value;
        OnVolumeChanged.Raise(value);
      },
      ph::Ref<ph::Object>(this));
  return _volumeTweener;
}

ph::Tween AudioSettingsLayer::TweenPitch(float endValue, float duration) {
  StopPitchTween();
  _pitchTweener = ph::ValueTo(
      _pitch, endValue, duration,
      [this](float value) {
        _pitch = value;
        OnPitchChanged.Raise(value);
      },
      ph::Ref<ph::Object>(this));
  return _pitchTweener;
}

void AudioSettingsLayer::StopVolumeTween() {
  if (_volumeTweener.IsActive()) _volumeTweener.Kill(false);
}

void AudioSettingsLayer::StopPitchTween() {
  if (_pitchTweener.IsActive()) _pitchTweener.Kill(false);
}

}  // namespace basalt
