#include <array>
#include <cmath>

#include "platform/audio/clips/loop_clips.h"
#include "platform/audio/synth.h"

namespace ph {

using namespace synth;

namespace {

// Half the effects' rate, which halves the making: the music has little above 2 kHz, so the
// images that resampling for the output leaves near the top of the band are 40 dB down.
constexpr int kRate = kSampleRate / 2;
constexpr double kBeat = 0.75;  // 80 beats a minute
constexpr int kBars = 8;
constexpr double kBar = 4 * kBeat;
constexpr double kLoopSeconds = kBars * kBar;

// Equal temperament from MIDI note numbers (69 is A4, 440 Hz).
double Hz(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

struct Chord {
  int bass;
  std::array<int, 4> pad;
};
// | Fmaj7 | Dm7 | Bbmaj7 | Csus4 | Am7 | Dm7 | Gm7 | C7 |, voiced close around middle C.
constexpr Chord kChords[kBars] = {
    {41, {53, 57, 60, 64}}, {38, {50, 53, 57, 60}}, {34, {46, 50, 53, 57}}, {36, {48, 53, 55, 60}},
    {33, {48, 52, 55, 57}}, {38, {50, 53, 57, 60}}, {31, {46, 50, 53, 55}}, {36, {48, 52, 55, 58}},
};

struct Note {
  double beat;  // from the start of the loop
  int note;
  double beats;
};
// Chord tones on the strong beats; the last phrase leans back into the first bar.
constexpr Note kMelody[] = {
    {0, 72, 1.5},    {1.5, 69, 0.5},  {2, 67, 1},     {3, 69, 1},     // Fmaj7
    {4, 74, 1.5},    {5.5, 72, 0.5},  {6, 69, 2},                     // Dm7
    {8, 65, 1},      {9, 67, 0.5},    {9.5, 69, 0.5}, {10, 74, 1.5},  // Bbmaj7
    {11.5, 72, 0.5},                                                  //
    {12, 67, 3},                                                      // Csus4
    {16, 72, 1.5},   {17.5, 76, 0.5}, {18, 74, 1},    {19, 72, 1},    // Am7
    {20, 69, 1.5},   {21.5, 72, 0.5}, {22, 74, 2},                    // Dm7
    {24, 77, 1},     {25, 74, 1},     {26, 70, 1},    {27, 74, 1},    // Gm7
    {28, 72, 1.5},   {29.5, 70, 0.5}, {30, 67, 2},                    // C7
};

// A held chord tone: two sines a few cents apart, which beat slowly and sound wide, with a
// touch of the octave; it swells in and fades well into the next chord.
Signal Pad(double hz, double seconds) {
  constexpr double kDetune = 1.0023;  // about 4 cents
  Signal out = Sine(seconds, hz / kDetune, kRate);
  MixInto(out, Sine(seconds, hz * kDetune, kRate), 1, 0, kRate);
  MixInto(out, Sine(seconds, 2 * hz, kRate), 0.12, 0, kRate);
  Shape(out, {.attack = 0.6, .decay = 6, .release = 0.9}, kRate);
  return out;
}

// A round, soft bass note: mostly fundamental, a little second and third harmonic.
Signal Bass(double hz, double seconds) {
  Signal out = Sine(seconds, hz, kRate);
  MixInto(out, Sine(seconds, 2 * hz, kRate), 0.3, 0, kRate);
  MixInto(out, Sine(seconds, 3 * hz, kRate), 0.08, 0, kRate);
  Shape(out, {.attack = 0.015, .decay = 0.9, .release = 0.2}, kRate);
  return out;
}

// A bell: harmonics that die faster the higher they are, and one slightly out-of-tune partial
// for the metal.
Signal Bell(double hz, double seconds) {
  struct Partial {
    double ratio, gain, decay;
  };
  constexpr Partial kPartials[] = {{1, 1, 0.8}, {2, 0.3, 0.35}, {3, 0.1, 0.2}, {4.2, 0.05, 0.1}};
  Signal out;
  for (const Partial& p : kPartials) {
    Signal partial = Sine(seconds, hz * p.ratio, kRate);
    Shape(partial, {.attack = 0.008, .decay = p.decay, .release = 0.12}, kRate);
    MixInto(out, partial, p.gain, 0, kRate);
  }
  return out;
}

// A short pluck for the arpeggio.
Signal Pluck(double hz) {
  Signal out = Sine(0.5, hz, kRate);
  MixInto(out, Sine(0.5, 2 * hz, kRate), 0.2, 0, kRate);
  Shape(out, {.attack = 0.005, .decay = 0.16, .release = 0.06}, kRate);
  return out;
}

}  // namespace

AudioClip LoopClips::Music() {
  Signal loop(static_cast<size_t>(kLoopSeconds * kRate), 0.0f);
  // Eighth notes up and down the chord, an octave above the pad.
  constexpr int kArpeggio[] = {0, 1, 2, 3, 2, 1, 2, 3};
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[bar];
    const double start = bar * kBar;
    for (int note : chord.pad) MixIntoLoop(loop, Pad(Hz(note), kBar + 0.9), 0.15, start, kRate);
    MixIntoLoop(loop, Bass(Hz(chord.bass), 2 * kBeat + 0.3), 0.5, start, kRate);
    MixIntoLoop(loop, Bass(Hz(chord.bass + 7), 1.5 * kBeat + 0.3), 0.35, start + 2 * kBeat, kRate);
    for (int i = 0; i < 8; ++i) {
      MixIntoLoop(loop, Pluck(Hz(chord.pad[kArpeggio[i]] + 12)), 0.1, start + i * kBeat / 2, kRate);
    }
  }
  for (const Note& n : kMelody) {
    const double seconds = std::min(n.beats * kBeat + 1.0, 2.5);
    MixIntoLoop(loop, Bell(Hz(n.note), seconds), 0.35, n.beat * kBeat, kRate);
  }
  // Quieter than the sound effects (-6 dB), so that they stand out over it.
  Normalize(loop, -12);
  return ToClip("music_loop", loop, kRate);
}

}  // namespace ph
