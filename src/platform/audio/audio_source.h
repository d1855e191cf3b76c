#pragma once
// A sound player: one clip at a time, with loop, volume, mute, pitch and placement. A real
// OpenAL source on a real device, simulated playback on a silent one; both behave alike.
//
// States: stopped -> Play -> playing -> (end of clip, not looping | Stop) -> stopped, and
// playing <-> paused through Pause / UnPause. IsPlaying is true only while playing and not
// paused. Play always starts from the beginning, also on a paused source.

#include <glm/glm.hpp>
#include <memory>

#include "platform/audio/audio_clip.h"

namespace ph {

class AudioDevice;

class AudioSource {
 public:
  // The device must outlive the source; a source left behind by its device goes quiet.
  explicit AudioSource(AudioDevice& device);
  ~AudioSource();
  AudioSource(AudioSource&&) noexcept;
  AudioSource& operator=(AudioSource&&) noexcept;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const AudioClip& Clip() const;
  // Stops the source first: a clip is never swapped under a playing voice.
  void SetClip(AudioClip clip);
  bool Loop() const;
  void SetLoop(bool loop);
  // Clamped to [0, 1].
  float Volume() const;
  void SetVolume(float volume);
  // A muted source keeps playing (and finishing) without being heard.
  bool Mute() const;
  void SetMute(bool mute);
  // Playback speed and pitch together: 2 plays twice as fast. Below kMinimumPitch (0 or a
  // negative value) counts as kMinimumPitch: a sound that never advanced would never end.
  // NaN counts as 1.
  static constexpr float kMinimumPitch = 0.1f;
  float Pitch() const;
  void SetPitch(float pitch);

  // 0: plain 2D, heard the same anywhere. 1: fully placed at Position, attenuated between the
  // rolloff distances (full volume up to MinDistance, then MinDistance / distance, held from
  // MaxDistance on). A MinDistance of 0 or below means no attenuation.
  float SpatialBlend() const;
  void SetSpatialBlend(float blend);
  float MinDistance() const;
  void SetMinDistance(float distance);
  float MaxDistance() const;
  void SetMaxDistance(float distance);
  const glm::vec3& Position() const;
  void SetPosition(const glm::vec3& position);

  void Play();
  void Stop();
  // Only a playing source pauses, and only a paused one resumes.
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  bool IsPaused() const;
  // Where playback is in the clip, in seconds of the clip itself; 0 when stopped.
  double Time() const;
  // The gain sent to the mix: volume, mute and distance attenuation together.
  float EffectiveGain() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace ph
