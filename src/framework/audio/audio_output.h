#pragma once
// AudioOutput: the engine's sound output. It owns the audio device of one engine, made on
// first use, and moves playback on once per frame with the frame's unscaled time (so a silent
// device finishes sounds on the same frame a real one would, also while the game is paused by
// time scale).
//
// Which device is opened is decided before the first sound: SetDeviceOptions applies to the
// engine's AudioOutput when it is made. The default opens the system's output and falls back
// to a silent device when there is none.

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"

namespace basalt {

class AudioOutput : public ph::EngineSystem {
 public:
  explicit AudioOutput(ph::Engine& engine);
  ~AudioOutput() override;

  static AudioOutput& Of(ph::Engine& engine) { return engine.System<AudioOutput>(); }

  // The options of the current engine's output (set before its first sound).
  static void SetDeviceOptions(ph::AudioDeviceOptions options);
  static const ph::AudioDeviceOptions& DeviceOptions();

  ph::AudioDevice& Device() { return _device; }
  bool IsSilent() const { return _device.IsSilent(); }

 private:
  ph::Engine& _engine;
  ph::AudioDevice _device;
  ph::Engine::HookId _hook = 0;
};

}  // namespace basalt
