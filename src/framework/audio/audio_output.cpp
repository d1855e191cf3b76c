#include "framework/audio/audio_output.h"

namespace basalt {
namespace {
ph::AudioDeviceOptions& Options() {
  static ph::AudioDeviceOptions options;
  return options;
}
}  // namespace

void AudioOutput::SetDeviceOptions(ph::AudioDeviceOptions options) {
  Options() = std::move(options);
}

const ph::AudioDeviceOptions& AudioOutput::DeviceOptions() {
  return Options();
}

AudioOutput::AudioOutput(ph::Engine& engine) : _engine(engine), _device(Options()) {
  // Early in the frame, so streams checking in Update see where playback has got to.
  _hook = _engine.AddHook(ph::FramePhase::Input,
                          [this] { _device.Update(_engine.GetClock().unscaledDeltaTime); });
}

AudioOutput::~AudioOutput() {
  _engine.RemoveHook(_hook);
}

}  // namespace basalt
