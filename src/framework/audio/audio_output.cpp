#include "framework/audio/audio_output.h"

#include <cassert>

namespace basalt {
namespace {
// The device options of one engine, read when its AudioOutput is made.
struct AudioOutputOptions : ph::EngineSystem {
  explicit AudioOutputOptions(ph::Engine&) {}
  ph::AudioDeviceOptions options;
};
}  // namespace

void AudioOutput::SetDeviceOptions(ph::AudioDeviceOptions options) {
  ph::Engine& engine = ph::Engine::Current();
  assert(!engine.FindSystem<AudioOutput>() && "the device is already open");
  engine.System<AudioOutputOptions>().options = std::move(options);
}

const ph::AudioDeviceOptions& AudioOutput::DeviceOptions() {
  return ph::Engine::Current().System<AudioOutputOptions>().options;
}

AudioOutput::AudioOutput(ph::Engine& engine)
    : _engine(engine), _device(engine.System<AudioOutputOptions>().options) {
  // Early in the frame, so streams checking in Update see where playback has got to.
  _hook = _engine.AddHook(ph::FramePhase::Input,
                          [this] { _device.Update(_engine.GetClock().unscaledDeltaTime); });
}

AudioOutput::~AudioOutput() {
  _engine.RemoveHook(_hook);
}

}  // namespace basalt
