#include "platform/audio/clips/synth_clips.h"

#include <functional>
#include <string>
#include <utility>

#include "platform/audio/synth.h"
#include "platform/audio/wav_reader.h"

namespace ph {

using namespace synth;

namespace {

// Every clip peaks here: loud enough to be heard over the others, with room for a few of
// them to overlap before the mix clips.
constexpr double kPeakDb = -6;

AudioClip Finish(std::string name, Signal signal) {
  Normalize(signal, kPeakDb);
  return ToClip(std::move(name), signal);
}

// A pop is a fast downward pitch drop with a quick fall; a touch of filtered noise gives it
// the little burst at the start.
Signal Pop(double fromHz, double toHz, uint32_t seed) {
  Signal body = Tone(0.12, fromHz, toHz);
  Shape(body, {.attack = 0.003, .decay = 0.03, .release = 0.02});
  Signal air = Noise(0.03, seed);
  LowPass(air, 2500, 1200);
  Shape(air, {.attack = 0.001, .decay = 0.006, .release = 0.01});
  MixInto(body, air, 0.25);
  return body;
}

// A struck metal ring: a few inharmonic partials, the higher ones dying sooner.
Signal Ring(double hz, double seconds, double decay) {
  struct Partial {
    double ratio, gain, decayShare;
  };
  constexpr Partial kPartials[] = {{1.0, 1.0, 1.0}, {2.76, 0.5, 0.6}, {5.40, 0.25, 0.35}};
  Signal out;
  for (const Partial& p : kPartials) {
    Signal partial = Tone(seconds, hz * p.ratio, hz * p.ratio);
    Shape(partial, {.attack = 0.0015, .decay = decay * p.decayShare, .release = 0.03});
    MixInto(out, partial, p.gain);
  }
  return out;
}

// A chime note: a sine with soft octave and twelfth above it.
Signal ChimeNote(double hz, double seconds) {
  Signal out;
  const std::pair<double, double> kHarmonics[] = {{1, 1.0}, {2, 0.3}, {3, 0.12}};
  for (auto [ratio, gain] : kHarmonics) {
    Signal h = Tone(seconds, hz * ratio, hz * ratio);
    Shape(h, {.attack = 0.004, .decay = 0.22 / ratio, .release = 0.05});
    MixInto(out, h, gain);
  }
  return out;
}

// A low knock: a falling low sine under a burst of dark noise.
Signal Thud(double seconds, double fromHz, double toHz, double noiseHz, double decay,
            uint32_t seed) {
  Signal body = Tone(seconds, fromHz, toHz);
  Shape(body, {.attack = 0.003, .decay = decay, .release = 0.02});
  Signal knock = Noise(seconds * 0.5, seed);
  LowPass(knock, noiseHz, noiseHz * 0.5);
  Shape(knock, {.attack = 0.002, .decay = decay * 0.3, .release = 0.01});
  MixInto(body, knock, 0.6);
  return body;
}

}  // namespace

AudioClip SynthClips::GiveCustomer() {
  return Finish("give_customer", Pop(520, 260, 11));
}

AudioClip SynthClips::TakeCustomer() {
  return Finish("take_customer", Pop(780, 390, 12));
}

AudioClip SynthClips::OpenUpgradePanel() {
  // Air rushing past: noise whose brightness sweeps up, swelling in and dying away.
  Signal whoosh = Noise(0.38, 21);
  LowPass(whoosh, 400, 3200);
  LowPass(whoosh, 600, 4000);
  HighPass(whoosh, 180);
  Shape(whoosh, {.attack = 0.14, .decay = 0.09, .release = 0.06});
  return Finish("open_upgrade_panel", std::move(whoosh));
}

AudioClip SynthClips::BuyObject() {
  // C6 then G6, the second note starting while the first still rings.
  Signal chime = ChimeNote(1046.5, 0.35);
  MixInto(chime, ChimeNote(1568.0, 0.5), 0.9, 0.09);
  return Finish("buy_object", std::move(chime));
}

AudioClip SynthClips::CoinA() {
  return Finish("coin_a", Ring(1975.5, 0.32, 0.09));
}

AudioClip SynthClips::CoinB() {
  Signal clink = Ring(2217.5, 0.3, 0.07);
  MixInto(clink, Ring(2637.0, 0.3, 0.08), 0.8, 0.055);
  return Finish("coin_b", std::move(clink));
}

AudioClip SynthClips::Footstep() {
  return Finish("footstep", Thud(0.09, 140, 70, 700, 0.018, 31));
}

AudioClip SynthClips::GiveMoney() {
  // A flick of paper: a bright, very short noise tick.
  Signal tick = Noise(0.045, 41);
  HighPass(tick, 2200);
  LowPass(tick, 9000, 6000);
  Shape(tick, {.attack = 0.001, .decay = 0.008, .release = 0.012});
  return Finish("give_money", std::move(tick));
}

AudioClip SynthClips::BuildAttraction() {
  Signal thud = Thud(0.45, 110, 45, 500, 0.1, 51);
  // A second, softer knock as the piece settles.
  MixInto(thud, Thud(0.25, 150, 70, 900, 0.04, 52), 0.35, 0.12);
  return Finish("build_attraction", std::move(thud));
}

namespace {
const std::pair<std::string_view, AudioClip (*)()> kClips[] = {
    {"give_customer", &SynthClips::GiveCustomer},
    {"take_customer", &SynthClips::TakeCustomer},
    {"open_upgrade_panel", &SynthClips::OpenUpgradePanel},
    {"buy_object", &SynthClips::BuyObject},
    {"coin_a", &SynthClips::CoinA},
    {"coin_b", &SynthClips::CoinB},
    {"footstep", &SynthClips::Footstep},
    {"give_money", &SynthClips::GiveMoney},
    {"build_attraction", &SynthClips::BuildAttraction},
};
}  // namespace

const std::vector<std::string_view>& SynthClips::Names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const auto& [name, make] : kClips) out.push_back(name);
    return out;
  }();
  return names;
}

AudioClip SynthClips::Make(std::string_view name) {
  for (const auto& [clipName, make] : kClips) {
    if (clipName == name) return make();
  }
  return {};
}

AudioClip SynthClips::Load(const std::filesystem::path& assetsDir, std::string_view name) {
  const std::filesystem::path file = assetsDir / "audio" / (std::string(name) + ".wav");
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) {
    if (auto clip = LoadWav(file, std::string(name))) return *clip;
  }
  return Make(name);
}

}  // namespace ph
