/*
 * Checks playback, timing and gain of audio sources, mostly on a silent device, which keeps time
 * without any output. Such a device moves its sources on by the seconds passed to Update, so a
 * test can state to the frame when a clip must end. Sources are tied to the device they are made
 * on, and the last tests cover a device that cannot be opened and one that goes away before its
 * source.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace ph {
namespace {

constexpr double kFrame = 1.0 / 60;

// Half a second of a quiet square wave: 22050 samples, 30 frames at 60 Hz.
AudioClip HalfSecond() {
  std::vector<int16_t> samples(22050);
  // The sign flips every 50 samples, so one period is 100 samples, or 441 Hz.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 4000 : -4000;
  return AudioClip("half_second", 44100, std::move(samples));
}

class SilentSourceTest : public ::testing::Test {
 protected:
  SilentSourceTest() : device(AudioDeviceOptions{.silent = true}), source(device) {
    source.SetClip(HalfSecond());
  }
  // Steps frames until the source stops; the number of frames it played, or none.
  std::optional<int> FramesUntilStopped(int limit = 1000) {
    // Counts from one, so the frame in which the source stops is included: a half-second clip at
    // pitch 1 gives 30. The limit keeps a source that never stops from hanging the test.
    for (int frame = 1; frame <= limit; ++frame) {
      device.Update(kFrame);
      if (!source.IsPlaying()) return frame;
    }
    return std::nullopt;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) device.Update(kFrame);
  }

  // Must come before the source, which is constructed on it and destroyed ahead of it.
  AudioDevice device;
  AudioSource source;
};

TEST_F(SilentSourceTest, FinishesAfterTheClipLengthDividedByPitch) {
  // The frames are 30 divided by the pitch in effect: 2 gives 15, 0.5 gives 60, and the lowest
  // pitch of 0.1 gives 300.
  struct Case {
    float pitch;
    int frames;
  };
  // A pitch that would never advance (0, below 0) plays at the lowest pitch, 0.1; NaN at 1.
  for (Case c :
       {Case{1, 30}, Case{2, 15}, Case{0.5f, 60}, Case{0, 300}, Case{-0.5f, 300}, Case{NAN, 30}}) {
    SCOPED_TRACE(c.pitch);
    source.SetPitch(c.pitch);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(FramesUntilStopped(), c.frames);
    EXPECT_FALSE(source.IsPaused());
    EXPECT_EQ(source.Time(), 0);
  }
}

TEST_F(SilentSourceTest, ALoopingSourceNeverFinishesUntilStopped) {
  source.SetLoop(true);
  // At this pitch the clip lasts 20 frames, so the 600 frames below make 30 laps, and Time must
  // wrap at each of them to stay under the clip's length.
  source.SetPitch(1.5f);
  source.Play();
  for (int frame = 0; frame < 600; ++frame) {
    device.Update(kFrame);
    ASSERT_TRUE(source.IsPlaying()) << "frame " << frame;
    ASSERT_LT(source.Time(), source.Clip().Length());
  }
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // One more update after Stop must not set the looping source going again.
  Step(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SilentSourceTest, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
  source.Play();
  Step(10);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(source.IsPaused());
  const double heldAt = source.Time();
  EXPECT_NEAR(heldAt, 10 * kFrame, 1e-9);
  // More than six clip lengths, so a pause that let time run on would show. The held time is then
  // compared exactly.
  Step(200);
  EXPECT_TRUE(source.IsPaused());
  EXPECT_EQ(source.Time(), heldAt);

  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  // Ten of the 30 frames were played before the pause, which leaves 20.
  EXPECT_EQ(FramesUntilStopped(), 20);
}

TEST_F(SilentSourceTest, StopEndsPlaybackAndOnlyPlayStartsAgain) {
  source.Play();
  Step(5);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(source.IsPaused());
  EXPECT_EQ(source.Time(), 0);
  source.UnPause();  // a stopped source is not paused, so nothing resumes
  EXPECT_FALSE(source.IsPlaying());

  source.Play();
  EXPECT_EQ(FramesUntilStopped(), 30);
}

TEST_F(SilentSourceTest, PlayStartsOverFromTheBeginningEvenWhenPaused) {
  source.Play();
  Step(20);
  // Played again without a pause or a stop between; going on from the old place would give 10
  // frames instead of 30.
  source.Play();
  EXPECT_EQ(FramesUntilStopped(), 30);

  source.Play();
  Step(20);
  source.Pause();
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(FramesUntilStopped(), 30);
}

TEST_F(SilentSourceTest, PauseOnlyTakesHoldOfAPlayingSource) {
  source.Pause();
  EXPECT_FALSE(source.IsPaused());
  source.UnPause();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SilentSourceTest, WithoutAClipPlayIsOverAtOnce) {
  source.SetClip({});
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  // A clip with no samples is a separate case from no clip at all, and must end just as promptly.
  source.SetClip(AudioClip("empty", 44100, {}));
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SilentSourceTest, ChangingTheClipStopsTheSource) {
  source.Play();
  Step(3);
  // The new clip has the same content as the old one; setting it stops the source all the same.
  source.SetClip(HalfSecond());
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SilentSourceTest, AMutedSourceRunsItsCourseUnheard) {
  source.SetVolume(0.7f);
  source.SetMute(true);
  source.Play();
  // Muting takes the gain to zero but keeps the volume, which comes back as 0.7 when the mute is
  // lifted.
  EXPECT_EQ(source.EffectiveGain(), 0);
  EXPECT_EQ(FramesUntilStopped(), 30);
  source.SetMute(false);
  EXPECT_FLOAT_EQ(source.EffectiveGain(), 0.7f);
}

TEST_F(SilentSourceTest, MovedSourceKeepsPlayingOnTheDevice) {
  source.Play();
  Step(10);
  AudioSource moved(std::move(source));
  EXPECT_TRUE(moved.IsPlaying());
  // Counted by hand because the fixture's helper watches the source that was moved from. The cap
  // ends the loop if the device lost track of the new object.
  int frames = 0;
  while (moved.IsPlaying() && frames < 100) {
    device.Update(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 20);
}

TEST(AudioSourceGain, FollowsVolumeBlendAndRolloff) {
  AudioDevice device(AudioDeviceOptions{.silent = true});
  // Away from the origin, so gain has to be worked out from the distance to the listener and not
  // from the position alone.
  device.SetListener(glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
  struct Case {
    const char* what;
    float blend, minDistance, maxDistance;
    float distance;  // from the listener, along z
    float gain;
  };
  // Gain is the volume times minimum distance over distance: 0.8 * 2 / 4 = 0.4. Past the maximum
  // the distance counts as the maximum, 0.8 * 2 / 8 = 0.2. A half blend lies midway between the
  // flat 0.8 and the attenuated 0.4, at 0.6.
  const Case cases[] = {
      {"2D ignores distance", 0, 1, 50, 100, 0.8f},
      {"inside min distance", 1, 2, 50, 1.5f, 0.8f},
      {"twice min distance", 1, 2, 50, 4, 0.4f},
      {"held beyond max distance", 1, 2, 8, 100, 0.2f},
      {"half blend", 0.5f, 2, 50, 4, 0.6f},
      // The stream pool's sources: no attenuation at any distance.
      {"unbounded range", 1, -FLT_MAX, FLT_MAX, 1e6f, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource source(device);
    source.SetVolume(0.8f);
    source.SetSpatialBlend(c.blend);
    source.SetMinDistance(c.minDistance);
    source.SetMaxDistance(c.maxDistance);
    source.SetPosition(glm::vec3(10, 0, c.distance));
    EXPECT_NEAR(source.EffectiveGain(), c.gain, 1e-6);
  }
}

TEST(AudioSourceSettings, ClampsOutOfRangeValues) {
  AudioDevice device(AudioDeviceOptions{.silent = true});
  AudioSource source(device);
  source.SetVolume(1.5f);
  EXPECT_EQ(source.Volume(), 1);
  source.SetVolume(-1);
  EXPECT_EQ(source.Volume(), 0);
  source.SetPitch(-2);
  EXPECT_EQ(source.Pitch(), AudioSource::kMinimumPitch);
  source.SetSpatialBlend(3);
  EXPECT_EQ(source.SpatialBlend(), 1);
}

TEST(AudioDeviceFallback, NoOutputGivesASilentDeviceThatStillKeepsTime) {
  // Set up before the device, whose constructor is where opening the output fails.
  LogCapture log;
  AudioDevice device(AudioDeviceOptions{.deviceName = "no such output device"});
  EXPECT_TRUE(device.IsSilent());
  AudioSource a(device), b(device);
  a.SetClip(HalfSecond());
  b.SetClip(HalfSecond());
  b.SetPitch(2);
  a.Play();
  b.Play();
  int frames = 0;
  bool bStoppedAtHalf = false;
  while (a.IsPlaying() && frames < 100) {
    device.Update(kFrame);
    ++frames;
    // At pitch 2 this source must be over by frame 15 while the other plays on to 30, so each
    // keeps its own pace on the shared device.
    if (frames == 15) bStoppedAtHalf = !b.IsPlaying();
  }
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(bStoppedAtHalf);

  size_t warnings = 0;
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Warning) ++warnings;
  }
  // One warning for the device, not one for each source, play or update.
  EXPECT_EQ(warnings, 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Sound is off: the audio device \"no such output device\" could not "
                           "be opened"));
}

TEST(AudioDeviceLifetime, ASourceLeftBehindByItsDeviceGoesQuiet) {
  // Held by pointer so that it can be destroyed while the source still exists.
  auto device = std::make_unique<AudioDevice>(AudioDeviceOptions{.silent = true});
  AudioSource source(*device);
  source.SetClip(HalfSecond());
  source.Play();
  device.reset();
  EXPECT_FALSE(source.IsPlaying());
  // Calls made after the device is gone must have no effect instead of reaching into it.
  source.Play();
  source.SetVolume(0.5f);
  EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace ph
