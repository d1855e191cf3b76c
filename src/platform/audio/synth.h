#pragma once
// Building blocks for small synthesised sound effects: tones, noise, one-pole filters, an
// envelope and a mixer over float signals in [-1, 1]. Everything is deterministic (noise
// comes from a seed), so a sound built from fixed figures is the same on every run.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace ph::synth {

constexpr int kSampleRate = 44100;
using Signal = std::vector<float>;

// A sine whose frequency glides exponentially from startHz to endHz across the signal.
Signal Tone(double seconds, double startHz, double endHz, int rate = kSampleRate);
// White noise; the same seed always gives the same burst.
Signal Noise(double seconds, uint32_t seed, int rate = kSampleRate);

// One-pole filters (gentle 6 dB/octave slopes); the low-pass cutoff may glide too.
void LowPass(Signal& signal, double fromHz, double toHz, int rate = kSampleRate);
void HighPass(Signal& signal, double hz, int rate = kSampleRate);

struct Envelope {
  double attack = 0.004;   // raised-cosine rise from silence, seconds
  double decay = 0.08;     // time constant of the exponential fall after the attack
  double release = 0.006;  // cosine fade to silence over the last seconds
};
// Starts and ends the signal at exactly zero, which is what keeps a clip from clicking.
void Shape(Signal& signal, const Envelope& envelope, int rate = kSampleRate);

// Adds source × gain into target from `offsetSeconds` on, growing target as needed.
void MixInto(Signal& target, const Signal& source, double gain = 1, double offsetSeconds = 0,
             int rate = kSampleRate);
// Scales so the loudest sample sits at `peakDb` dB below full scale (silence stays silent).
void Normalize(Signal& signal, double peakDb);

// Largest magnitude in dB relative to full scale (-inf for silence).
double PeakDb(std::span<const float> signal);

AudioClip ToClip(std::string name, const Signal& signal, int rate = kSampleRate);

}  // namespace ph::synth
