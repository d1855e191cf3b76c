#include "framework/audio/soundscape.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>

#include "framework/audio/audio_container_extensions.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_output.h"
#include "framework/audio/audio_source_component.h"
#include "platform/audio/clips/loop_clips.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"

namespace basalt {

Soundscape& Soundscape::Create(ph::Scene& scene) {
  return scene.CreateNode("Soundscape").AddComponent<Soundscape>();
}

void Soundscape::Awake() {
  _music = Prepare(MusicID, &ph::LoopClips::Music, kMusicVolume);
  _ambience = Prepare(AmbienceID, &ph::LoopClips::Ambience, kAmbienceVolume);
}

Soundscape::Loop Soundscape::Prepare(std::string_view id, ph::AudioClip (*make)(), float volume) {
  auto& source = GetNode().CreateChild(std::string(id)).AddComponent<AudioSourceComponent>();
  Loop loop;
  loop.volume = volume;
  loop.stream = ph::Ref<AudioStream>(AudioStream::CreateFromSource(source));
  // Pure arithmetic on buffers of its own: nothing of the engine, OpenAL or the game's random
  // source is touched off the main thread (the clip reaches OpenAL when it is played). The
  // thread is let go, so a soundscape that goes away early does not wait for it; what it makes
  // then is dropped with the task's shared state.
  std::packaged_task<ph::AudioClip()> task(make);
  loop.clip = task.get_future();
  std::thread(std::move(task)).detach();
  return loop;
}

void Soundscape::Update() {
  IAudioGroupManager& groups = AudioGroupManager::Instance();
  StartWhenReady(_music, MusicID, groups.MusicGroup());
  StartWhenReady(_ambience, AmbienceID, groups.DefaultGroup());
  const double dt = GetEngine().GetClock().unscaledDeltaTime;
  FadeIn(_music, dt);
  FadeIn(_ambience, dt);
}

void Soundscape::StartWhenReady(Loop& loop, std::string_view id, IAudioGroup* group) {
  if (!loop.clip.valid()) return;
  // A run asked to be silent (headless) steps as fast as it can, so "when the worker is done"
  // would be a different frame, and a different memory figure, on every machine: it waits for
  // the clip instead and starts the loop on its first frame.
  if (!AudioOutput::DeviceOptions().silent &&
      loop.clip.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;
  }
  ph::AudioClip clip = loop.clip.get();
  AudioStream* stream = loop.stream.Get();
  if (!stream) return;
  AudioStream::Builder(*stream)
      .SetClip(std::move(clip))
      .SetGroup(group)
      .SetID(std::string(id))
      .SetLoop(true)
      .SetVolume(0)
      .Play();
  loop.playedSeconds = 0;
}

void Soundscape::FadeIn(Loop& loop, double unscaledDeltaSeconds) {
  AudioStream* stream = loop.stream.Get();
  if (!stream || loop.playedSeconds < 0 || loop.fadedIn) return;
  // The frame it starts in plays silence; the last sets the loop's own volume exactly.
  const double t = std::min(loop.playedSeconds / kFadeInSeconds, 1.0);
  // A raised cosine: no corner where it starts or ends.
  const double rise = 0.5 - 0.5 * std::cos(std::numbers::pi * t);
  AudioContainerExtensions::SetVolume(stream, static_cast<float>(loop.volume * rise));
  loop.playedSeconds += unscaledDeltaSeconds;
  loop.fadedIn = t >= 1;
}

}  // namespace basalt
