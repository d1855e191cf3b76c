/*
 * Keeps a sound's name, rate and samples in one shared immutable block, so copying a clip copies
 * only a pointer. A clip without a block answers with neutral values.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ph {

namespace {
// Name returns a reference, so the empty clip needs a string that outlives the call.
const std::string kNoName;
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples) {
  assert(sampleRate > 0 && "a clip needs a positive sample rate");
  _data = std::make_shared<const Data>(Data{std::move(name), sampleRate, std::move(samples)});
}

AudioClip AudioClip::FromFloat(std::string name, int sampleRate, std::span<const float> samples) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float x) {
    // NaN would turn into an arbitrary integer; treat it as silence.
    if (!(x == x)) return int16_t{0};
    // Clamping comes first so the value fits 16 bits; -1 becomes -32767 and 0.5 becomes 16384.
    return static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
  });
  return AudioClip(std::move(name), sampleRate, std::move(pcm));
}

const std::string& AudioClip::Name() const {
  return _data ? _data->name : kNoName;
}

int AudioClip::SampleRate() const {
  return _data ? _data->sampleRate : 0;
}

// The span is a view into the shared block and is valid only while some copy of the clip is alive.
std::span<const int16_t> AudioClip::Samples() const {
  if (!_data) return {};
  return _data->samples;
}

double AudioClip::Length() const {
  if (!_data) return 0;
  return static_cast<double>(_data->samples.size()) / _data->sampleRate;
}

}  // namespace ph
