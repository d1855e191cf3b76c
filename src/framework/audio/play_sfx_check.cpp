/*
 * Plays one named sound effect and steps the engine until a completion callback sets a local flag
 * or the time limit runs out. The name is checked before any service is created, so an unknown
 * kind leaves the engine as it was. Time is summed from the steps passed to the engine, and the
 * outcome becomes a message and an exit code.
 */
#include "framework/audio/play_sfx_check.h"

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_output.h"
#include "framework/audio/audio_settings_manager.h"
#include "framework/audio/audio_stream.h"
#include "framework/audio/audio_stream_extensions.h"
#include "framework/audio/audio_stream_manager.h"
#include "framework/audio/sfx_manager.h"
#include "framework/data/data_manager.h"
#include "framework/json/json_manager.h"
#include "platform/core/engine.h"

namespace basalt {
namespace {

template <class T>
void CreateIfMissing(ph::Engine& engine) {
  if (!T::StoredInstance()) engine.CreateNode(T::kServiceName).template AddComponent<T>();
}

std::string KindList() {
  std::string list;
  for (SfxType type : AllSfxTypes()) {
    if (!list.empty()) list += ", ";
    list += ToString(type);
  }
  return list;
}

}  // namespace

int PlaySfxCheck(ph::Engine& engine, std::string_view kind, std::ostream& out, std::ostream& err,
                 double limitSeconds) {
  const std::optional<SfxType> type = SfxTypeFromName(kind);
  if (!type) {
    err << "Unknown sound effect \"" << kind << "\". The kinds are: " << KindList() << "\n";
    return 2;
  }
  // The services the sound goes through, in boot order; a booted engine has them all.
  CreateIfMissing<JsonManager>(engine);
  CreateIfMissing<DataManager>(engine);
  CreateIfMissing<AudioGroupManager>(engine);
  CreateIfMissing<AudioSettingsManager>(engine);
  CreateIfMissing<AudioStreamManager>(engine);

  IAudioStream* stream = SfxManager::Instance().Play(*type);
  if (!stream) {
    err << "Nothing is configured to play for " << kind
        << " (see the \"sfx\" section of BasaltSettings.json)\n";
    return 1;
  }
  // Copied before any stepping: on completion a pooled stream is reset and may serve another
  // sound, so the final report cannot ask it.
  const std::string clipName = stream->Clip() ? stream->Clip().Name() : "no clip";
  const bool masterMuted = AudioSettingsManager::Instance().Settings().Mute();
  bool completed = false;
  // The callback holds a reference to a local, so it must run before this function returns; the
  // timeout path ensures that by calling Stop, which completes the stream.
  AudioStreamExtensions::SetOnComplete(stream, [&completed] { completed = true; });

  AudioOutput& output = AudioOutput::Of(engine);
  const bool realTime = !output.IsSilent();
  constexpr double kFrame = 1.0 / 60;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  double played = 0;
  const auto step = [&] {
    double dt = kFrame;
    if (realTime) {
      // The next wake-up counts from the last actual one, so a late frame is not followed by a
      // burst. Waking after 20 ms instead of 16.7 passes 0.020 to the engine.
      std::this_thread::sleep_until(last + std::chrono::duration<double>(kFrame));
      const auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    engine.Step(dt);
    played += dt;
  };
  while (!completed && played < limitSeconds) step();
  if (!completed) {
    AudioStreamExtensions::Stop(stream);
    err << kind << " (" << clipName << ") did not finish within " << limitSeconds
        << " s and was stopped\n";
    return 1;
  }
  // Saved before the tail, which runs through the same step and adds roughly 15 frames (0.25 s at
  // 1/60) to `played`.
  const double took = played;
  // The device mixes a little ahead; let what it has mixed reach the output.
  if (realTime)
    for (double tail = 0; tail < 0.25; tail += kFrame) step();
  out << "Played " << kind << " (clip \"" << clipName << "\") in " << took << " s on "
      << output.Device().Name() << (masterMuted ? ", muted by the stored master setting" : "")
      << "\n";
  return 0;
}

int PlaySfxCheck(ph::Engine& engine, std::string_view kind) {
  return PlaySfxCheck(engine, kind, std::cout, std::cerr);
}

}  // namespace basalt
