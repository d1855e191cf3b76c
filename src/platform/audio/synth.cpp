/*
 * Builds sounds as vectors of float samples: generators return a fresh signal, filters and the
 * envelope rewrite one in place, and the mixers add one into another. Times become sample counts
 * by one shared rounding rule, and the steps of one sound need the same rate to agree on pitch and
 * timing. Nothing limits the sum while mixing, so Normalize belongs after the last mix and before
 * ToClip.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ph::synth {

namespace {
constexpr double kTau = 2 * std::numbers::pi;

// Rounds to the nearest sample, so 0.09 s at 44100 Hz is 3969 samples; a negative time counts as
// zero.
size_t SampleCount(double seconds, int rate) {
  return static_cast<size_t>(std::max(0.0, std::round(seconds * rate)));
}

// Exponential glide: even steps in pitch rather than in hertz, as the ear hears them.
double Glide(double from, double to, double fraction) {
  // Both ends must be above zero. Halfway from 520 to 260 Hz this gives about 368 Hz, half an
  // octave down, not 390.
  return from * std::pow(to / from, fraction);
}
}  // namespace

Signal Tone(double seconds, double startHz, double endHz, int rate) {
  Signal out(SampleCount(seconds, rate));
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(std::sin(phase));
    const double hz = Glide(startHz, endHz, static_cast<double>(i) / out.size());
    // The phase is summed step by step, so a moving frequency bends the wave without a jump;
    // wrapping it at a full turn keeps it small and precise.
    phase = std::fmod(phase + kTau * hz / rate, kTau);
  }
  return out;
}

Signal Sine(double seconds, double hz, int rate) {
  Signal out(SampleCount(seconds, rate));
  // The two-term recurrence sin(n+1) = 2cos(w) sin(n) - sin(n-1): one multiply a sample.
  const double w = kTau * hz / rate;
  const double k = 2 * std::cos(w);
  double previous = -std::sin(w), current = 0;
  for (float& x : out) {
    x = static_cast<float>(current);
    const double next = k * current - previous;
    previous = current;
    current = next;
  }
  return out;
}

Signal Noise(double seconds, uint32_t seed, int rate) {
  Signal out(SampleCount(seconds, rate));
  uint32_t state = seed ? seed : 0x9E3779B9u;  // xorshift must not start at zero
  for (float& x : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Xorshift from a nonzero state never reaches zero, and dividing by half the range spreads it
    // over -1 to 1.
    x = static_cast<float>(state / 2147483647.5 - 1.0);
  }
  return out;
}

void LowPass(Signal& signal, double fromHz, double toHz, int rate) {
  // The share of the gap to the input closed in one sample: about 0.045 for 320 Hz at 44100 Hz,
  // nearing 1 as the cutoff rises.
  const auto coefficient = [rate](double hz) { return 1 - std::exp(-kTau * hz / rate); };
  double y = 0;
  if (fromHz == toHz) {
    // A steady cutoff: the same coefficient throughout, without the glide's cost per sample.
    const double a = coefficient(fromHz);
    for (float& x : signal) {
      y += a * (x - y);
      x = static_cast<float>(y);
    }
    return;
  }
  for (size_t i = 0; i < signal.size(); ++i) {
    const double a = coefficient(Glide(fromHz, toHz, static_cast<double>(i) / signal.size()));
    y += a * (signal[i] - y);
    signal[i] = static_cast<float>(y);
  }
}

void HighPass(Signal& signal, double hz, int rate) {
  const double a = 1 - std::exp(-kTau * hz / rate);
  double low = 0;
  for (float& x : signal) {
    low += a * (x - low);
    x = static_cast<float>(x - low);
  }
}

void Shape(Signal& signal, const Envelope& e, int rate) {
  const size_t n = signal.size();
  // Held to the signal's length, so a signal shorter than its release fades from its first sample
  // on.
  const double release = std::min(e.release * rate, static_cast<double>(n));
  // The fall is exp(-(t - attack) / decay), stepped by one constant factor a sample: long
  // notes of music would otherwise spend most of their making in std::exp.
  const double fallStep = std::exp(-1.0 / (e.decay * rate));
  double fall = 1;
  bool falling = false;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    double gain;
    if (t < e.attack) {
      gain = 0.5 - 0.5 * std::cos(std::numbers::pi * t / e.attack);
    } else {
      // The attack may end between two samples, so the first fall value is worked out exactly and
      // the rest follow by multiplication.
      if (!falling) fall = std::exp(-(t - e.attack) / e.decay);
      falling = true;
      gain = fall;
      fall *= fallStep;
    }
    // Counting from the last sample, so the very last one is exactly silent.
    const double fromEnd = static_cast<double>(n - 1 - i);
    if (fromEnd < release) gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromEnd / release);
    signal[i] = static_cast<float>(signal[i] * gain);
  }
}

void MixInto(Signal& target, const Signal& source, double gain, double offsetSeconds, int rate) {
  const size_t offset = SampleCount(offsetSeconds, rate);
  if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
  for (size_t i = 0; i < source.size(); ++i) {
    target[offset + i] += static_cast<float>(source[i] * gain);
  }
}

void MixIntoLoop(Signal& loop, const Signal& source, double gain, double offsetSeconds, int rate) {
  if (loop.empty()) return;
  // A call of 0.29 s placed at 30.8 s in a 31 s loop reaches the end after 0.2 s, and its last
  // 0.09 s land at the start.
  size_t at = SampleCount(offsetSeconds, rate) % loop.size();
  for (float x : source) {
    loop[at] += static_cast<float>(x * gain);
    if (++at == loop.size()) at = 0;
  }
}

void FoldLoop(Signal& signal, double fadeSeconds, int rate) {
  const size_t fade = std::min(SampleCount(fadeSeconds, rate), signal.size() / 2);
  const size_t length = signal.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    const double t = 0.5 * std::numbers::pi * static_cast<double>(i) / fade;
    // At i = 0 the tail counts in full and the head not at all, so the new first sample is the one
    // that followed the new last sample before folding.
    signal[i] = static_cast<float>(signal[i] * std::sin(t) + signal[length + i] * std::cos(t));
  }
  signal.resize(length);
}

void Normalize(Signal& signal, double peakDb) {
  float peak = 0;
  for (float x : signal) peak = std::max(peak, std::abs(x));
  if (peak <= 0) return;
  // -6 dB is a factor of about 0.5, so a peak of 0.25 gives a scale of about 2.
  const double scale = std::pow(10.0, peakDb / 20) / peak;
  for (float& x : signal) x = static_cast<float>(x * scale);
}

double PeakDb(std::span<const float> signal) {
  float peak = 0;
  for (float x : signal) peak = std::max(peak, std::abs(x));
  if (peak <= 0) return -std::numeric_limits<double>::infinity();
  return 20 * std::log10(peak);
}

AudioClip ToClip(std::string name, const Signal& signal, int rate) {
  return AudioClip::FromFloat(std::move(name), rate, signal);
}

}  // namespace ph::synth
