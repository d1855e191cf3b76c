#pragma once
// AudioContainerExtensions: change the layer of anything that owns one (a stream, a group,
// the settings manager) through a handle that may be null. A null container is a normal
// answer here (a stream already gone, a group not made): it logs "Container not found." and
// changes nothing. Each operation returns the container for chaining.
//
//   AudioContainerExtensions::SetMute(&AudioSettingsManager::Instance(), true);

#include <functional>

#include "framework/audio/audio_settings_layer.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"

namespace basalt {
namespace AudioContainerExtensions {

namespace detail {
// Every container owns an AudioSettingsLayer; the interface shows only its read side.
inline AudioSettingsLayer* LayerOf(const IAudioSettingsContainer* container) {
  if (!container) {
    ph::log::Warning("Container not found.");
    return nullptr;
  }
  return const_cast<AudioSettingsLayer*>(
      dynamic_cast<const AudioSettingsLayer*>(&container->Settings()));
}
}  // namespace detail

template <class T>
T* SetVolume(T* settingsContainer, float volume) {
  if (auto* layer = detail::LayerOf(settingsContainer)) layer->SetVolume(volume);
  return settingsContainer;
}

template <class T>
T* SetPitch(T* settingsContainer, float pitch) {
  if (auto* layer = detail::LayerOf(settingsContainer)) layer->SetPitch(pitch);
  return settingsContainer;
}

template <class T>
T* SetMute(T* settingsContainer, bool mute) {
  if (auto* layer = detail::LayerOf(settingsContainer)) layer->SetMute(mute);
  return settingsContainer;
}

template <class T>
T* SetPause(T* settingsContainer, bool pause) {
  if (auto* layer = detail::LayerOf(settingsContainer)) layer->SetPause(pause);
  return settingsContainer;
}

template <class T>
T* TweenVolume(T* settingsContainer, float volume, float duration,
               const std::function<void(ph::Tween)>& tweenerAction = {}) {
  if (auto* layer = detail::LayerOf(settingsContainer)) {
    ph::Tween tween = layer->TweenVolume(volume, duration);
    if (tweenerAction) tweenerAction(tween);
  }
  return settingsContainer;
}

template <class T>
T* TweenPitch(T* settingsContainer, float pitch, float duration,
              const std::function<void(ph::Tween)>& tweenerAction = {}) {
  if (auto* layer = detail::LayerOf(settingsContainer)) {
    ph::Tween tween = layer->TweenPitch(pitch, duration);
    if (tweenerAction) tweenerAction(tween);
  }
  return settingsContainer;
}

template <class T>
T* StopVolumeTween(T* settingsContainer) {
  if (auto* layer = detail::LayerOf(settingsContainer)) layer->StopVolumeTween();
  return settingsContainer;
}

template <class T>
T* StopPitchTween(T* settingsContainer) {
  if (auto* layer = detail::LayerOf(settingsContainer)) layer->StopPitchTween();
  return settingsContainer;
}

}  // namespace AudioContainerExtensions
}  // namespace basalt
