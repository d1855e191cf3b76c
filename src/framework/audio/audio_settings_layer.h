#pragma once
// AudioSettingsLayer: volume, pitch, mute and pause of one owner (a stream, a group, the
// master). A stream hears three layers and combines them, so the layer raises an event after
// every change:
//  - volume and pitch writes always raise, also when the value is the same (a recompute is
//    cheap and callers rely on it, e.g. persisting a volume written again);
//  - mute and pause raise only when the value really changes.
// Values are not clamped here: the stream's audio source clamps what it receives.
//
// The layer is an engine object so that its tweens die with it.

#include <functional>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace basalt {

// The read side of a layer, and its four events. Listening changes no value, so it is allowed
// through a const view. Removing a handler is done through the subscription token that adding
// returned (RemoveOn..., or letting the token go).
class IAudioSettingsLayer {
 public:
  virtual ~IAudioSettingsLayer() = default;

  virtual float Volume() const = 0;
  virtual float Pitch() const = 0;
  virtual bool Mute() const = 0;
  virtual bool Pause() const = 0;

  [[nodiscard]] virtual ph::Subscription AddOnVolumeChanged(std::function<void(float)> h) const = 0;
  virtual void RemoveOnVolumeChanged(ph::Subscription& token) const { token.Unsubscribe(); }
  [[nodiscard]] virtual ph::Subscription AddOnPitchChanged(std::function<void(float)> h) const = 0;
  virtual void RemoveOnPitchChanged(ph::Subscription& token) const { token.Unsubscribe(); }
  [[nodiscard]] virtual ph::Subscription AddOnMute(std::function<void(bool)> h) const = 0;
  virtual void RemoveOnMute(ph::Subscription& token) const { token.Unsubscribe(); }
  [[nodiscard]] virtual ph::Subscription AddOnPause(std::function<void(bool)> h) const = 0;
  virtual void RemoveOnPause(ph::Subscription& token) const { token.Unsubscribe(); }
};

// Anything that owns a layer for its whole life: streams, groups, the settings manager.
class IAudioSettingsContainer {
 public:
  virtual ~IAudioSettingsContainer() = default;
  virtual const IAudioSettingsLayer& Settings() const = 0;
};

class AudioSettingsLayer : public ph::Object, public IAudioSettingsLayer {
 public:
  AudioSettingsLayer() = default;
  ~AudioSettingsLayer() override;

  float Volume() const override { return _volume; }
  float Pitch() const override { return _pitch; }
  bool Mute() const override { return _mute; }
  bool Pause() const override { return _pause; }

  // A direct write stops the running tween of that value.
  void SetVolume(float volume);
  void SetPitch(float pitch);
  void SetMute(bool mute);
  void SetPause(bool pause);

  // Tweens stopped; volume and pitch back to 1 (both raised); mute and pause cleared,
  // raised only if they were set.
  void Reset();

  // From the current value to `endValue` with the tween library's default ease; every update
  // stores the value and raises its event. Replaces a running tween of the same value.
  ph::Tween TweenVolume(float endValue, float duration);
  ph::Tween TweenPitch(float endValue, float duration);
  // Kills a still active tween where it stands (no jump to its end value).
  void StopVolumeTween();
  void StopPitchTween();

  ph::Subscription AddOnVolumeChanged(std::function<void(float)> h) const override {
    return OnVolumeChanged.Subscribe(std::move(h));
  }
  ph::Subscription AddOnPitchChanged(std::function<void(float)> h) const override {
    return OnPitchChanged.Subscribe(std::move(h));
  }
  ph::Subscription AddOnMute(std::function<void(bool)> h) const override {
    return OnMute.Subscribe(std::move(h));
  }
  ph::Subscription AddOnPause(std::function<void(bool)> h) const override {
    return OnPause.Subscribe(std::move(h));
  }

  mutable ph::Event<float> OnVolumeChanged;
  mutable ph::Event<float> OnPitchChanged;
  mutable ph::Event<bool> OnMute;
  mutable ph::Event<bool> OnPause;

 private:
  float _volume = 1;
  float _pitch = 1;
  bool _mute = false;
  bool _pause = false;
  ph::Tween _volumeTweener;
  ph::Tween _pitchTweener;
};

}  // namespace basalt
