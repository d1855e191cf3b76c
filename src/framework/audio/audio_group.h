#pragma once
// AudioGroup: a named set of streams sharing one settings layer ("Default", "Music", or any
// name the configuration asks for). Streams join and leave it themselves when their group
// changes; the group only keeps them in joining order for look-ups.
//
// Look-ups take "may be null" keys: a null key (std::nullopt, or an empty clip) answers none,
// while a key that matches nothing answers none (single) or an empty list (several).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/audio/audio_settings_layer.h"
#include "framework/audio/i_audio_stream.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/object.h"

namespace basalt {

using AudioStreamList = std::vector<IAudioStream*>;

class IAudioGroup : public IAudioSettingsContainer {
 public:
  virtual const std::string& ID() const = 0;
  virtual IAudioStream* GetStream(std::optional<std::string_view> id) const = 0;
  virtual IAudioStream* GetStreamByClip(const ph::AudioClip& clip) const = 0;
  virtual IAudioStream* GetStreamByClip(std::optional<std::string_view> clipName) const = 0;
  virtual std::optional<AudioStreamList> GetStreams(std::optional<std::string_view> id) const = 0;
  virtual std::optional<AudioStreamList> GetStreamsByClip(const ph::AudioClip& clip) const = 0;
  virtual std::optional<AudioStreamList> GetStreamsByClip(
      std::optional<std::string_view> clipName) const = 0;
};

// An engine object, so that a stream's reference to its group reads as gone with the group.
class AudioGroup : public ph::Object, public IAudioGroup {
 public:
  explicit AudioGroup(std::string id) : _id(std::move(id)) {}

  const std::string& ID() const override { return _id; }
  void SetID(std::string id) { _id = std::move(id); }

  IAudioStream* GetStream(std::optional<std::string_view> id) const override;
  IAudioStream* GetStreamByClip(const ph::AudioClip& clip) const override;
  IAudioStream* GetStreamByClip(std::optional<std::string_view> clipName) const override;
  std::optional<AudioStreamList> GetStreams(std::optional<std::string_view> id) const override;
  std::optional<AudioStreamList> GetStreamsByClip(const ph::AudioClip& clip) const override;
  std::optional<AudioStreamList> GetStreamsByClip(
      std::optional<std::string_view> clipName) const override;

  const IAudioSettingsLayer& Settings() const override { return _settings; }
  AudioSettingsLayer& Layer() { return _settings; }

  // Called only by a stream changing its group.
  void Add(IAudioStream& stream) { _streams.push_back(&stream); }
  // Removes the first occurrence; false when it was not there.
  bool Remove(const IAudioStream& stream);

  const AudioStreamList& Streams() const { return _streams; }

 private:
  std::string _id;
  AudioStreamList _streams;
  AudioSettingsLayer _settings;
};

}  // namespace basalt
