// The music and ambience loops, and the synth blocks that make a loop seamless.

#include "platform/audio/clips/loop_clips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/synth.h"

namespace ph {
namespace {

using synth::Signal;

TEST(Synth, SineStaysInTuneOverALongNote) {
  // The recurrence drifts in pitch or level if it is set up wrong; ten seconds of it against
  // std::sin.
  constexpr double kHz = 523.25;
  const Signal sine = synth::Sine(10, kHz);
  ASSERT_EQ(sine.size(), 441000u);
  double worst = 0;
  for (size_t i = 0; i < sine.size(); ++i) {
    const double expected = std::sin(2 * std::numbers::pi * kHz * i / synth::kSampleRate);
    worst = std::max(worst, std::abs(sine[i] - expected));
  }
  EXPECT_LT(worst, 1e-5);
}

TEST(Synth, ShapeFollowsItsAttackFallAndRelease) {
  // The fall is stepped a sample at a time: it must stay on exp(-(t - attack) / decay).
  const synth::Envelope e{.attack = 0.01, .decay = 0.2, .release = 0.05};
  Signal ones(synth::kSampleRate, 1.0f);  // one second
  synth::Shape(ones, e);
  for (double t : {0.005, 0.01, 0.3, 0.7, 0.94}) {
    SCOPED_TRACE(t);
    const size_t i = static_cast<size_t>(t * synth::kSampleRate);
    const double at = static_cast<double>(i) / synth::kSampleRate;
    const double expected = at < e.attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * at / e.attack)
                                          : std::exp(-(at - e.attack) / e.decay);
    EXPECT_NEAR(ones[i], expected, 1e-6);
  }
  EXPECT_EQ(ones.front(), 0.0f);
  EXPECT_EQ(ones.back(), 0.0f);
}

TEST(Synth, MixIntoLoopCarriesWhatRunsPastTheEndRoundToTheStart) {
  struct Case {
    double offsetSeconds;
    Signal expected;
  };
  // At 10 samples a second, into a loop of 10 samples.
  const Case cases[] = {
      {0.8, {6, 8, 0, 0, 0, 0, 0, 0, 2, 4}},
      {1.2, {0, 0, 2, 4, 6, 8, 0, 0, 0, 0}},  // an offset past the end starts a lap later
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetSeconds);
    Signal loop(10, 0.0f);
    synth::MixIntoLoop(loop, {1, 2, 3, 4}, 2, c.offsetSeconds, 10);
    EXPECT_EQ(loop, c.expected);
  }
}

TEST(Synth, FoldLoopRunsOnFromItsLastSampleIntoItsFirst) {
  Signal noise = synth::Noise(1.1, 5);
  synth::LowPass(noise, 800, 800);
  Signal loop = noise;
  synth::FoldLoop(loop, 0.1);
  ASSERT_EQ(loop.size(), 44100u);
  // What follows the loop's last sample is the sample that followed it in the rendering.
  EXPECT_EQ(loop.back(), noise[44099]);
  EXPECT_EQ(loop.front(), noise[44100]);
  // Past the crossfade the rendering is untouched.
  EXPECT_EQ(loop[4410], noise[4410]);
}

double RmsDb(std::span<const int16_t> samples) {
  double sum = 0;
  for (int16_t s : samples) sum += (s / 32768.0) * (s / 32768.0);
  return 10 * std::log10(sum / samples.size());
}

double PeakDb(std::span<const int16_t> samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return 20 * std::log10(peak / 32768.0);
}

TEST(LoopClips, LoopWithoutAClickAndSitUnderTheSoundEffects) {
  struct Case {
    AudioClip clip;
    std::string name;
    double seconds;
    double minRmsDb, maxRmsDb, maxPeakDb;
  };
  // The effects peak at -6 dB; the music stays under them and the ambience under the music.
  const Case cases[] = {
      {LoopClips::Music(), "music_loop", 24, -30, -20, -11.9},
      {LoopClips::Ambience(), "ambience_loop", 31, -44, -34, -23.9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.clip.Name(), c.name);
    // Whole bars (or whole swells of wind): a loop of another length comes round out of time.
    EXPECT_NEAR(c.clip.Length(), c.seconds, 1e-9);
    const auto samples = c.clip.Samples();
    EXPECT_GT(RmsDb(samples), c.minRmsDb);
    EXPECT_LT(RmsDb(samples), c.maxRmsDb);
    EXPECT_LT(PeakDb(samples), c.maxPeakDb);
    // Across the seam, the step from the last sample to the first is an ordinary one: well
    // within the spread of the steps inside the loop. A click would be many times that.
    double sum = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
      const double step = samples[i] - samples[i - 1];
      sum += step * step;
    }
    const double stepRms = std::sqrt(sum / (samples.size() - 1));
    const double seam = std::abs(samples.front() - samples.back());
    EXPECT_LT(seam, 4 * stepRms) << "step rms " << stepRms;
  }
}

}  // namespace
}  // namespace ph
