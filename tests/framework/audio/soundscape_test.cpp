// The soundscape on a silent device: which groups its loops play in, how they start, and that
// they go on while the game's time stands still.

#include "framework/audio/soundscape.h"

#include <chrono>
#include <thread>

#include "audio_fixture.h"
#include "platform/core/game_speed.h"

namespace basalt::test {
namespace {

class SoundscapeTest : public AudioFixture {
 protected:
  Soundscape& Start() {
    Boot();
    return engine.CreateNode("Soundscape").AddComponent<Soundscape>();
  }

  // Steps frames until both loops play; the clips are made on worker threads, in real time.
  // `onStart` sees each loop on the frame it starts.
  template <class OnStart>
  bool StepUntilPlaying(const Soundscape& soundscape, OnStart onStart) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool music = false, ambience = false;
    while (!music || !ambience) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Step();
      if (!music && soundscape.Music()) onStart(soundscape.Music());
      if (!ambience && soundscape.Ambience()) onStart(soundscape.Ambience());
      music = soundscape.Music();
      ambience = soundscape.Ambience();
    }
    return true;
  }
  bool StepUntilPlaying(const Soundscape& soundscape) {
    return StepUntilPlaying(soundscape, [](IAudioStream*) {});
  }
};

TEST_F(SoundscapeTest, MusicPlaysInTheMusicGroupAndAmbienceInTheDefaultGroupLoopingFromSilence) {
  Soundscape& soundscape = Start();
  // Nothing plays before a frame has seen the clips ready.
  EXPECT_EQ(soundscape.Music(), nullptr);
  EXPECT_EQ(soundscape.Ambience(), nullptr);
  // Each comes in from silence: its first frame plays nothing.
  int started = 0;
  ASSERT_TRUE(StepUntilPlaying(soundscape, [&started](IAudioStream* stream) {
    ++started;
    EXPECT_TRUE(SourceOf(stream).IsPlaying());
    EXPECT_EQ(SourceOf(stream).Volume(), 0.0f) << stream->Clip().Name();
  }));
  EXPECT_EQ(started, 2);

  struct Case {
    IAudioStream* stream;
    IAudioGroup* group;
    std::string_view id, clip;
    float volume;
  };
  const Case cases[] = {
      {soundscape.Music(), &MusicGroup(), Soundscape::MusicID, "music_loop",
       Soundscape::kMusicVolume},
      {soundscape.Ambience(), &DefaultGroup(), Soundscape::AmbienceID, "ambience_loop",
       Soundscape::kAmbienceVolume},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.stream->Group(), c.group);
    EXPECT_EQ(c.group->GetStream(c.id), c.stream);
    EXPECT_EQ(c.stream->Clip().Name(), c.clip);
    EXPECT_TRUE(c.stream->Loop());
  }

  // The fade rises without a step and ends at the loop's own volume (the ambience, the
  // longer to make, is usually still rising).
  float last = SourceOf(soundscape.Ambience()).Volume();
  for (int frame = 0; frame < 150; ++frame) {
    Step();
    const float now = SourceOf(soundscape.Ambience()).Volume();
    EXPECT_GE(now, last);
    EXPECT_LT(now - last, 0.03f) << "frame " << frame;
    last = now;
  }
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SourceOf(c.stream).Volume(), c.volume) << c.id;

  // A loop never completes: after more than a whole music loop, the same streams still play.
  Step(60 * 25);
  EXPECT_EQ(MusicGroup().GetStream(Soundscape::MusicID), soundscape.Music());
  EXPECT_TRUE(SourceOf(soundscape.Music()).IsPlaying());
  EXPECT_TRUE(SourceOf(soundscape.Ambience()).IsPlaying());
}

TEST_F(SoundscapeTest, GoesOnWhileTheGamesTimeStandsStill) {
  Soundscape& soundscape = Start();
  ASSERT_TRUE(StepUntilPlaying(soundscape));
  engine.System<ph::GameSpeed>().SetPaused(true);
  const double before = SourceOf(soundscape.Music()).Time();
  Step(60);
  EXPECT_TRUE(SourceOf(soundscape.Music()).IsPlaying());
  EXPECT_NEAR(SourceOf(soundscape.Music()).Time() - before, 1.0, 0.05);
  // The fade-in ran on the real clock too.
  Step(90);
  EXPECT_FLOAT_EQ(SourceOf(soundscape.Music()).Volume(), Soundscape::kMusicVolume);
}

TEST_F(SoundscapeTest, AStoredMusicMuteSilencesTheMusicAndNotTheAmbience) {
  Store().SetInt("AudioMusicMuted", 1);
  Soundscape& soundscape = Start();
  ASSERT_TRUE(StepUntilPlaying(soundscape));
  Step(150);
  EXPECT_TRUE(SourceOf(soundscape.Music()).Mute());
  EXPECT_EQ(SourceOf(soundscape.Music()).EffectiveGain(), 0.0f);
  EXPECT_FALSE(SourceOf(soundscape.Ambience()).Mute());
  EXPECT_GT(SourceOf(soundscape.Ambience()).EffectiveGain(), 0.5f);
}

// A headless run steps frames far faster than the workers make the clips; it waits for them so
// that the loops start on the same frame, and the run holds the same memory, on any machine.
TEST_F(SoundscapeTest, ASilentRunStartsBothLoopsOnItsFirstFrame) {
  Soundscape& soundscape = Start();
  Step();
  EXPECT_NE(soundscape.Music(), nullptr);
  EXPECT_NE(soundscape.Ambience(), nullptr);
}

TEST_F(SoundscapeTest, GoingAwayBeforeItsClipsAreReadyPlaysNothing) {
  Soundscape& soundscape = Start();
  ph::Node& node = soundscape.GetNode();
  engine.Destroy(node);
  // Its workers are still busy: what they make later must go nowhere.
  Step(2);
  EXPECT_EQ(MusicGroup().GetStream(Soundscape::MusicID), nullptr);
  EXPECT_EQ(DefaultGroup().GetStream(Soundscape::AmbienceID), nullptr);
}

}  // namespace
}  // namespace basalt::test
