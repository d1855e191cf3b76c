/*
 * Checks the short sound effects made by synthesis, the loader that lets a file on disk replace
 * one of them, and the tone, noise and normalising blocks they can be built from. Clips are judged
 * by measures taken from their samples: level, length, and quiet at both ends. The loader tests
 * write small files into a temporary folder and read the captured log to tell a missing file from
 * a broken one.
 */
#include "platform/audio/clips/synth_clips.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <set>

#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace ph {
namespace {

double PeakDb(const AudioClip& clip) {
  int peak = 0;
  for (int16_t s : clip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // Relative to full scale, so half of it is about -6 dB. A clip of zeros gives minus infinity,
  // which fails the level check.
  return 20 * std::log10(peak / 32768.0);
}

double RmsDb(const AudioClip& clip) {
  double sum = 0;
  for (int16_t s : clip.Samples()) sum += (s / 32768.0) * (s / 32768.0);
  // The factor is 10 and not 20 because the mean is of squares; the logarithm takes care of the
  // root.
  return 10 * std::log10(sum / clip.Samples().size());
}

TEST(SynthClips, EveryClipIsAudiblePeaksNearMinus6dBAndStartsAndEndsSilent) {
  std::set<std::string> names;
  for (std::string_view name : SynthClips::Names()) {
    SCOPED_TRACE(name);
    const AudioClip clip = SynthClips::Make(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip.Name(), name);
    names.insert(clip.Name());
    EXPECT_GT(clip.Length(), 0.03);
    EXPECT_LT(clip.Length(), 1.0);
    EXPECT_NEAR(PeakDb(clip), -6, 0.1);
    EXPECT_GT(RmsDb(clip), -30) << "too quiet to be heard over the park";
    const auto samples = clip.Samples();
    // A clip that starts or stops away from zero clicks; so does one that jumps to full
    // level at once: its first quarter millisecond stays 20 dB under its peak.
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(samples.back(), 0);
    // Back from decibels to sample units; a tenth of this is the 20 dB mentioned above, and 11
    // samples at 44100 Hz are a quarter of a millisecond.
    const double peak = std::pow(10.0, PeakDb(clip) / 20) * 32768;
    for (size_t i = 0; i < 11; ++i) {
      EXPECT_LT(std::abs(samples[i]), peak / 10) << "sample " << i;
      EXPECT_LT(std::abs(samples[samples.size() - 1 - i]), peak / 10) << "sample from end " << i;
    }
  }
  // A set drops repeats, so nine entries mean nine different names.
  EXPECT_EQ(names.size(), 9u);
  EXPECT_TRUE(names.count("coin_a") && names.count("coin_b"));
}

TEST(SynthClips, AreTheSameEveryTimeTheyAreMade) {
  for (std::string_view name : SynthClips::Names()) {
    SCOPED_TRACE(name);
    const AudioClip a = SynthClips::Make(name), b = SynthClips::Make(name);
    EXPECT_TRUE(
        std::equal(a.Samples().begin(), a.Samples().end(), b.Samples().begin(), b.Samples().end()));
  }
  const AudioClip coinA = SynthClips::CoinA(), coinB = SynthClips::CoinB();
  // The two coin sounds must be real variants, not one clip under two names.
  EXPECT_FALSE(std::equal(coinA.Samples().begin(), coinA.Samples().end(), coinB.Samples().begin(),
                          coinB.Samples().end()));
  EXPECT_FALSE(SynthClips::Make("no_such_clip"));
}

class SynthClipsLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs that go on side by side out of each other's
    // folder, which TearDown deletes whole.
    assets = std::filesystem::temp_directory_path() /
             ("parkhand-assets-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(assets / "audio");
  }
  void TearDown() override { std::filesystem::remove_all(assets); }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(assets / "audio" / name, std::ios::binary) << bytes;
  }
  std::filesystem::path assets;
};

// A 16-bit mono file of `count` samples at 22050 Hz.
std::string SmallWav(uint32_t count) {
  // Writes the lowest byte first, the order WAV files use, whatever the byte order of the machine.
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data(count * 2, '\x10');
  // The first size leaves out its own eight leading bytes: 36 of header plus the data, so 236 for
  // 100 samples. The byte rate is 22050 samples of two bytes each.
  return "RIFF" + u32(36 + count * 2) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
         u32(44100) + u16(2) + u16(16) + "data" + u32(count * 2) + data;
}

TEST_F(SynthClipsLoadTest, PrefersADesignersFileAndFallsBackToTheSynthesisedClip) {
  WriteFile("coin_a.wav", SmallWav(100));
  WriteFile("footstep.wav", "not a sound");
  LogCapture log;

  const AudioClip replaced = SynthClips::Load(assets, "coin_a");
  EXPECT_EQ(replaced.Name(), "coin_a");
  // The rate and the count are those of the written file, which shows that it was used in place of
  // the synthesised clip.
  EXPECT_EQ(replaced.SampleRate(), 22050);
  EXPECT_EQ(replaced.Samples().size(), 100u);
  EXPECT_TRUE(log.Lines().empty());

  const AudioClip broken = SynthClips::Load(assets, "footstep");
  const AudioClip builtIn = SynthClips::Footstep();
  EXPECT_TRUE(std::equal(broken.Samples().begin(), broken.Samples().end(),
                         builtIn.Samples().begin(), builtIn.Samples().end()));
  // A file that is there but cannot be read is reported once, and the built-in clip still plays
  // its part.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);

  EXPECT_EQ(SynthClips::Load(assets, "coin_b").Samples().size(),
            SynthClips::CoinB().Samples().size());
  // Still the one line from before: a file that does not exist is an ordinary case and logs
  // nothing.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(Synth, ToneGlidesBetweenItsFrequencies) {
  // Zero crossings over a tenth of a second count the frequency at each end.
  const synth::Signal tone = synth::Tone(1.0, 200, 800);
  auto crossings = [&](size_t from) {
    int n = 0;
    for (size_t i = from + 1; i < from + 4410; ++i) n += (tone[i - 1] < 0) != (tone[i] < 0);
    return n;
  };
  // A cycle crosses zero twice, so crossings in a tenth of a second divided by 0.2 give hertz. The
  // glide multiplies the frequency by four over the second, and the window's middle, at 0.05 s,
  // stands for its average: about 214 Hz here and 746 Hz at the far end.
  EXPECT_NEAR(crossings(0) / 0.2, 200 * std::pow(4.0, 0.05), 12);
  EXPECT_NEAR(crossings(tone.size() - 4411) / 0.2, 800 * std::pow(4.0, -0.05), 12);
}

TEST(Synth, NoiseFollowsItsSeedAndNormalizeSetsThePeak) {
  synth::Signal a = synth::Noise(0.05, 7), b = synth::Noise(0.05, 7), c = synth::Noise(0.05, 8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  synth::Normalize(a, -12);
  EXPECT_NEAR(synth::PeakDb(a), -12, 1e-4);
  // Silence has no peak to scale from; dividing by it would fill the signal with NaN, so it must
  // come back unchanged.
  synth::Signal silence(100, 0.0f);
  synth::Normalize(silence, -6);
  EXPECT_EQ(silence, synth::Signal(100, 0.0f));
}

}  // namespace
}  // namespace ph
