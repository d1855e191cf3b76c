#pragma once
// AudioGroupManager: the registry of audio groups, a framework service. It starts with
// "Music" and "Default" (in that order) and makes any further group the first time it is
// asked for by name; groups are never removed.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/audio/audio_group.h"
#include "framework/service.h"

namespace basalt {

class IAudioGroupManager {
 public:
  virtual ~IAudioGroupManager() = default;

  virtual IAudioGroup* DefaultGroup() const = 0;
  virtual IAudioGroup* MusicGroup() const = 0;
  // Null only for a null id; an unknown name makes a new group.
  virtual IAudioGroup* GetGroup(std::optional<std::string_view> id) = 0;
  // The first answer of the groups, asked in creation order; none for a null key.
  virtual IAudioStream* GetStream(std::optional<std::string_view> id) const = 0;
  virtual IAudioStream* GetStreamByClip(const ph::AudioClip& clip) const = 0;
  virtual IAudioStream* GetStreamByClip(std::optional<std::string_view> clipName) const = 0;
  // The groups' answers one after the other; empty for a null key.
  virtual AudioStreamList GetStreams(std::optional<std::string_view> id) const = 0;
  virtual AudioStreamList GetStreamsByClip(const ph::AudioClip& clip) const = 0;
  virtual AudioStreamList GetStreamsByClip(std::optional<std::string_view> clipName) const = 0;
};

class AudioGroupManager : public Service<AudioGroupManager, IAudioGroupManager> {
 public:
  static constexpr const char* kServiceName = "AudioGroupManager";
  static constexpr std::string_view DefaultGroupID = "Default";
  static constexpr std::string_view MusicGroupID = "Music";

  IAudioGroup* DefaultGroup() const override { return _defaultGroup; }
  IAudioGroup* MusicGroup() const override { return _musicGroup; }
  IAudioGroup* GetGroup(std::optional<std::string_view> id) override;
  IAudioStream* GetStream(std::optional<std::string_view> id) const override;
  IAudioStream* GetStreamByClip(const ph::AudioClip& clip) const override;
  IAudioStream* GetStreamByClip(std::optional<std::string_view> clipName) const override;
  AudioStreamList GetStreams(std::optional<std::string_view> id) const override;
  AudioStreamList GetStreamsByClip(const ph::AudioClip& clip) const override;
  AudioStreamList GetStreamsByClip(std::optional<std::string_view> clipName) const override;

  // Every group in creation order.
  std::vector<AudioGroup*> Groups() const;

 protected:
  void SetUp() override { Init(); }

 private:
  void Init();

  std::vector<std::unique_ptr<AudioGroup>> _groups;
  IAudioGroup* _defaultGroup = nullptr;
  IAudioGroup* _musicGroup = nullptr;
};

}  // namespace basalt
