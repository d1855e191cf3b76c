#pragma once
// Shared insides of AudioDevice and AudioSource; not for use outside platform/audio.

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"

namespace ph {

enum class PlayState { Stopped, Playing, Paused };

struct AudioSource::Impl {
  AudioDevice::Impl* device = nullptr;
  // 0 when playback is simulated (silent device, or OpenAL had no voice to give).
  ALuint al = 0;

  AudioClip clip;
  bool loop = false;
  float volume = 1;
  bool mute = false;
  float pitch = 1;
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  glm::vec3 position{0};

  // Simulated playback only; a real source asks OpenAL.
  PlayState state = PlayState::Stopped;
  double time = 0;

  bool IsSimulated() const { return al == 0; }
  float Attenuation() const;
  float Gain() const;
  // Pushes gain and placement to the OpenAL source after a change to either.
  void ApplySpatial() const;
  void AdvanceSimulated(double seconds);
};

struct AudioDevice::Impl {
  std::string name = "silent";
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool hasSourceRadius = false;
  bool warnedOutOfVoices = false;

  glm::vec3 listenerPosition{0};
  glm::quat listenerRotation{1, 0, 0, 0};

  std::vector<AudioSource::Impl*> sources;

  // One OpenAL buffer per clip in use, keyed by the clip's shared samples. The weak owner
  // tells when the clip is gone (a source holds its clip, so a gone clip is on no source).
  struct Buffer {
    std::weak_ptr<const void> owner;
    ALuint id = 0;
  };
  std::unordered_map<const void*, Buffer> buffers;

  bool IsReal() const { return context != nullptr; }
  // 0 for no clip, an empty clip, or a clip OpenAL would not take.
  ALuint BufferFor(const AudioClip& clip);
  void ReleaseUnusedBuffers();
};

}  // namespace ph
