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
// A steady sine from phase zero; much cheaper than Tone for the long notes of music.
Signal Sine(double seconds, double hz, int rate = kSampleRate);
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
// For loops: adds source × gain into `loop` from `offsetSeconds` on, and what runs past the
// end comes round to the start, so a note still ringing at the seam carries on across it.
void MixIntoLoop(Signal& loop, const Signal& source, double gain = 1, double offsetSeconds = 0,
                 int rate = kSampleRate);
// For loops of noise: crossfades the last `fadeSeconds` of the signal into its start (equal
// power, as for unrelated signals) and drops them. Rendered that much longer than the loop, the
// signal then runs on from its last sample into its first as if it had never stopped.
void FoldLoop(Signal& signal, double fadeSeconds, int rate = kSampleRate);
// Scales so the loudest sample sits at `peakDb` dB below full scale (silence stays silent).
void Normalize(Signal& signal, double peakDb);

// Largest magnitude in dB relative to full scale (-inf for silence).
double PeakDb(std::span<const float> signal);

AudioClip ToClip(std::string name, const Signal& signal, int rate = kSampleRate);

}  // namespace ph::synth
