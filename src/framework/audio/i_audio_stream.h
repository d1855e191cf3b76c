#pragma once
// The read-only view of a playing sound that groups and callers get. A caller that keeps one
// must let go of it when the sound completes: pooled streams are reused for later sounds.

#include <optional>
#include <string>

#include "framework/audio/audio_settings_layer.h"
#include "framework/audio/override_audio_settings_flag.h"
#include "platform/audio/audio_clip.h"

namespace basalt {

class AudioSourceComponent;
class IAudioGroup;

class IAudioStream : public IAudioSettingsContainer {
 public:
  // None unless a tag was given.
  virtual const std::optional<std::string>& ID() const = 0;
  virtual bool Loop() const = 0;
  // A default (empty) clip when none is set.
  virtual const ph::AudioClip& Clip() const = 0;
  virtual AudioSourceComponent* Source() const = 0;
  // Null while in no group.
  virtual IAudioGroup* Group() const = 0;
  virtual OverrideAudioSettingsFlag OverrideGroupFlags() const = 0;
};

}  // namespace basalt
