#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/audio/clips/loop_clips.h"
#include "platform/audio/synth.h"

namespace ph {

using namespace synth;

namespace {

// The effects' rate: at half of it the birds' chirps came back as images near 18 kHz from
// the output's resampling.
constexpr int kRate = kSampleRate;
constexpr double kLoopSeconds = 31;
// Noise is rendered this much longer and folded onto its start (FoldLoop).
constexpr double kFoldSeconds = 2;
constexpr double kRenderSeconds = kLoopSeconds + kFoldSeconds;

// A slow swell that repeats exactly `cycles` times a loop, between 1 - depth and 1.
void Swell(Signal& signal, int cycles, double depth, double phase) {
  const double w = 2 * std::numbers::pi * cycles / static_cast<double>(signal.size());
  // sin(w i + phase) by the two-term recurrence, as synth::Sine does.
  const double k = 2 * std::cos(w);
  double previous = std::sin(phase - w), current = std::sin(phase);
  for (float& x : signal) {
    x *= static_cast<float>(1 - depth * (0.5 + 0.5 * current));
    const double next = k * current - previous;
    previous = current;
    current = next;
  }
}

// Largest magnitude scaled to 1 (silence stays silent).
void ToUnitPeak(Signal& signal) {
  Normalize(signal, 0);
}

// Low rumbling air, brighter in the gusts.
Signal Wind() {
  Signal low = Noise(kRenderSeconds, 101, kRate);
  LowPass(low, 320, 320, kRate);
  LowPass(low, 320, 320, kRate);
  HighPass(low, 40, kRate);
  FoldLoop(low, kFoldSeconds, kRate);
  ToUnitPeak(low);
  Swell(low, 2, 0.5, 0);

  Signal gust = Noise(kRenderSeconds, 102, kRate);
  HighPass(gust, 500, kRate);
  LowPass(gust, 1400, 1400, kRate);
  LowPass(gust, 1400, 1400, kRate);
  FoldLoop(gust, kFoldSeconds, kRate);
  ToUnitPeak(gust);
  Swell(gust, 3, 0.9, 1.3);
  MixInto(low, gust, 0.35, 0, kRate);
  return low;
}

// The loudness of one voice: every `stepSeconds` it glides (raised cosine) to a new random
// level, often near silence, the way syllables and pauses come and go.
Signal Syllables(size_t samples, double stepSeconds, uint32_t seed) {
  Signal out(samples);
  uint32_t state = seed;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double x = state / 4294967295.0;
    return x * x;  // mostly low: more pauses than shouts
  };
  const size_t step = static_cast<size_t>(stepSeconds * kRate);
  std::vector<float> glide(step);
  for (size_t i = 0; i < step; ++i) {
    glide[i] = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / step));
  }
  double from = next(), to = next();
  for (size_t i = 0; i < samples; ++i) {
    const size_t within = i % step;
    if (within == 0 && i > 0) {
      from = to;
      to = next();
    }
    out[i] = static_cast<float>(from + (to - from) * glide[within]);
  }
  return out;
}

// People talking far off: voice-band noise, each voice rising and falling in syllables, the
// lot dulled by distance.
Signal Crowd() {
  Signal crowd(static_cast<size_t>(kRenderSeconds * kRate), 0.0f);
  for (uint32_t voice = 0; voice < 6; ++voice) {
    Signal band = Noise(kRenderSeconds, 200 + voice, kRate);
    HighPass(band, 250, kRate);
    LowPass(band, 900 + 60 * voice, 900 + 60 * voice, kRate);
    LowPass(band, 1100, 1100, kRate);
    const Signal syllables = Syllables(band.size(), 0.13 + 0.02 * voice, 300 + voice);
    for (size_t i = 0; i < band.size(); ++i) band[i] *= syllables[i];
    ToUnitPeak(band);
    MixInto(crowd, band, 1, 0, kRate);
  }
  LowPass(crowd, 1500, 1500, kRate);
  FoldLoop(crowd, kFoldSeconds, kRate);
  ToUnitPeak(crowd);
  Swell(crowd, 1, 0.35, 2.1);
  return crowd;
}

// A small bird: a few quick chirps that glide up or down.
Signal BirdCall(double hz, int chirps, bool rising) {
  Signal call;
  for (int i = 0; i < chirps; ++i) {
    const double from = hz * (1 + 0.03 * i);
    Signal chirp = Tone(0.07, from, rising ? from * 1.35 : from * 0.7, kRate);
    Shape(chirp, {.attack = 0.006, .decay = 0.035, .release = 0.02}, kRate);
    MixInto(call, chirp, 1, i * 0.11, kRate);
  }
  return call;
}

}  // namespace

AudioClip LoopClips::Ambience() {
  Signal bed = Wind();
  MixInto(bed, Crowd(), 0.6, 0, kRate);
  // Birds at fixed moments, far enough apart to stay an occasional thing; the last one sings
  // across the seam.
  struct Call {
    double at, hz;
    int chirps;
    bool rising;
    double gain;
  };
  constexpr Call kCalls[] = {
      {2.3, 3400, 3, true, 0.5},   {7.9, 4100, 2, false, 0.35}, {12.6, 3000, 4, true, 0.4},
      {18.2, 3800, 3, false, 0.5}, {23.5, 4400, 2, true, 0.3},  {30.8, 3200, 3, true, 0.45},
  };
  for (const Call& c : kCalls) {
    MixIntoLoop(bed, BirdCall(c.hz, c.chirps, c.rising), c.gain, c.at, kRate);
  }
  // A bed under everything: well below the music.
  Normalize(bed, -24);
  return ToClip("ambience_loop", bed, kRate);
}

}  // namespace ph
