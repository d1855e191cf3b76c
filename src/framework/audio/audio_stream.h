#pragma once
// AudioStream: one playing sound, an audio source plus the bookkeeping that makes it obey
// three settings layers: its own, its group's and the master layer. What the source gets is
// the combination, recomputed whenever one of the layers changes:
//
//   volume  own x master x group      mute   own | master | group
//   pitch   own x master x group      pause  own | master | group
//
// where the group's value is left out for each property whose override flag is set.
//
// Streams are not made per sound: AudioStreamManager keeps a pool of them and hands one out
// in a Builder. A pooled stream's life:
//   in the pool (inactive, reset, still hearing its own and the master layer)
//   -> taken (active, reset again, "give me back" added as first completion callback)
//   -> configured -> Builder::Play (joins a group, plays)
//   -> completes (source finished while not paused) or Stop()
//   -> callbacks run; the first gives it back, which deactivates and resets it.
// So a completion callback the caller adds runs after the stream went back to the pool and
// must not touch the stream.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/audio/audio_group.h"
#include "framework/audio/audio_settings_layer.h"
#include "framework/audio/audio_source_component.h"
#include "framework/audio/i_audio_stream.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace basalt {

// Arguments of the one-call Play; everything is optional.
struct AudioStreamPlayOptions {
  // A live source plays on a new stream of its own (not pooled); otherwise the pool's.
  ph::Ref<AudioSourceComponent> source;
  std::optional<float> volume;
  IAudioGroup* group = nullptr;
  std::optional<std::string> id;
  std::optional<bool> loop;
  std::optional<bool> mute;
  std::optional<bool> pause;
  std::optional<float> pitch;
  std::optional<OverrideAudioSettingsFlag> overrideGroupFlags;
  std::function<void()> onComplete;
};

class AudioStream : public ph::Component, public IAudioStream {
 public:
  class Builder;

  using PlayOptions = AudioStreamPlayOptions;

  ~AudioStream() override;

  // --- IAudioStream ---------------------------------------------------------------------
  const std::optional<std::string>& ID() const override { return _id; }
  bool Loop() const override;
  const ph::AudioClip& Clip() const override;
  AudioSourceComponent* Source() const override { return _source.Get(); }
  IAudioGroup* Group() const override { return _group.Get(); }
  OverrideAudioSettingsFlag OverrideGroupFlags() const override { return _overrideGroupFlags; }
  const IAudioSettingsLayer& Settings() const override { return _settings; }

  void SetID(std::optional<std::string> id) { _id = std::move(id); }
  // Loop and clip live on the source; setting the clip stops it.
  void SetLoop(bool loop);
  void SetClip(ph::AudioClip clip);
  // The source's pitch itself, past the layers: the next pitch recomputation overwrites it.
  float Pitch() const;
  void SetPitch(float pitch);
  // Stores the flags and recomputes everything.
  void SetOverrideGroupFlags(OverrideAudioSettingsFlag flags);

  // Starts the source (from the beginning if it was playing). Nothing is recomputed.
  void Play();
  // Stops the source and completes.
  void Stop();
  void SetOnComplete(std::function<void()> onComplete);

  // The effective pause last applied to the source; holds back completion.
  bool IsPaused() const { return _pause; }

  // --- Making streams -------------------------------------------------------------------
  // A new, unpooled stream on the node of `source`: no group, hearing no layer yet.
  static AudioStream& CreateFromSource(AudioSourceComponent& source);
  // CreateFromSource, wrapped in a builder that resets it.
  static Builder GetBuilder(AudioSourceComponent& source);
  // A pooled stream: AudioStreamManager::Instance().GetStreamBuilder().
  static Builder GetBuilder();
  // Builds, configures and plays in one call; the values given are applied in the order
  // loop, volume, mute, pause, pitch, then the override flags.
  static IAudioStream* Play(const ph::AudioClip& clip, const PlayOptions& options = {});

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The four handlers a stream keeps on one layer.
  struct LayerLink {
    const IAudioSettingsLayer* layer = nullptr;
    ph::Subscription volume, mute, pause, pitch;
    bool IsTo(const IAudioSettingsLayer& l) const { return layer == &l && volume.IsSubscribed(); }
  };

  void Attach(LayerLink& link, const IAudioSettingsLayer& layer);
  static void Detach(LayerLink& link);
  void AttachToOwnAndMaster();
  void DetachFromOwnAndMaster();
  // Leaves the old group (list and layer) and joins `group`'s; null for none.
  void MoveToGroup(IAudioGroup* group);
  // Back to a blank stream, in a fixed order (see the source file).
  void Reset();
  void Complete();

  // Each reads all three layers as they are now; the value an event carries is not used.
  void RecomputeVolume();
  void RecomputeMute();
  void RecomputePause();
  void RecomputePitch();
  void RecomputeAll();
  // The group's layer when it counts for the property of `flag`, else null.
  const IAudioSettingsLayer* GroupLayerFor(OverrideAudioSettingsFlag flag) const;
  static const IAudioSettingsLayer& MasterLayer();

  bool _pause = false;
  std::optional<std::string> _id;
  ph::Ref<AudioSourceComponent> _source;
  AudioSettingsLayer _settings;
  ph::Ref<AudioGroup> _group;
  OverrideAudioSettingsFlag _overrideGroupFlags = OverrideAudioSettingsFlag::None;
  std::vector<std::function<void()>> _onComplete;

  LayerLink _ownLink, _masterLink, _groupLink;
  // Counts resets, so a completion can tell that its stream was given back and taken again
  // by one of its own callbacks.
  uint64_t _uses = 0;
  std::optional<uint64_t> _completingUse;
};

// Configures one stream and starts it. A builder that goes away unplayed gives a pooled stream
// back to its pool. Move-only.
class AudioStream::Builder {
 public:
  // Takes the stream (an AudioStream) and resets it.
  explicit Builder(IAudioStream& stream);
  // Wraps a new stream made on `source`'s node; no reset.
  explicit Builder(AudioSourceComponent& source);
  Builder(Builder&& other) noexcept;
  Builder& operator=(Builder&& other) noexcept;
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;
  ~Builder() { Dispose(); }

  Builder& SetClip(ph::AudioClip clip);
  Builder& SetLoop(bool loop);
  Builder& SetGroup(IAudioGroup* group);
  Builder& SetID(std::optional<std::string> id);
  // Volume and pitch writes always reach the stream; mute and pause only when they change.
  Builder& SetVolume(float volume);
  Builder& SetPitch(float pitch);
  Builder& SetMute(bool mute);
  Builder& SetPause(bool pause);
  Builder& SetOverrideGroupFlags(OverrideAudioSettingsFlag overrideSettingsFlag);
  Builder& SetOnComplete(std::function<void()> onComplete);

  // Joins the default group if it has none, hears its own and the master layer, starts the
  // source and recomputes everything. The builder is empty afterwards. Null when it was.
  IAudioStream* Play();
  // An unplayed pooled stream goes back to its pool; the builder is empty afterwards.
  void Dispose();

  // The stream being configured; null once played or disposed.
  AudioStream* Stream() const { return _stream.Get(); }

 private:
  ph::Ref<AudioStream> _stream;
};

}  // namespace basalt
