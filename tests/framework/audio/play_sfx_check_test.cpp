/*
 * Runs PlaySfxCheck from start to end for named sound effects and checks its return code, its
 * messages and the state it leaves in the pool. The function advances the engine itself, so the
 * tests measure a sound by the clock's frame count before and after the call. It returns 0 when
 * the sound ended by itself, 1 when it was stopped at the time limit and 2 for an unknown name.
 */
#include "framework/audio/play_sfx_check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "audio_fixture.h"
#include "framework/audio/sfx_manager.h"

namespace basalt::test {
namespace {

class PlaySfxCheckTest : public AudioFixture {
 protected:
  // Sets just the assets directory and does not call Boot(), so a test can see which services
  // PlaySfxCheck brings up by itself.
  void SetUp() override { BasaltSettings::SetAssetsDir(PARKHAND_SOURCE_DIR "/assets"); }
  std::ostringstream out, err;
};

TEST_F(PlaySfxCheckTest, EveryKindOfTheGamesAssetPlaysToItsEndOnASilentDevice) {
  for (SfxType type : AllSfxTypes()) {
    SCOPED_TRACE(std::string(ToString(type)));
    const uint64_t before = engine.GetClock().frameCount;
    EXPECT_EQ(PlaySfxCheck(engine, ToString(type), out, err), 0) << err.str();
    const uint64_t frames = engine.GetClock().frameCount - before;
    EXPECT_GT(frames, 1u);
    // 90 frames are 1.5 s at 60 frames a second.
    EXPECT_LT(frames, 90u);  // every effect is short
  }
  EXPECT_EQ(err.str(), "");
  EXPECT_NE(out.str().find("Played TakeMoney (clip \"coin_"), std::string::npos) << out.str();
  // The services it needed were made as the boot makes them, and the pool took them all.
  for (const char* name : {"JsonManager", "DataManager", "AudioGroupManager",
                           "AudioSettingsManager", "AudioStreamManager"})
    EXPECT_NE(engine.PersistentScene().Find(name), nullptr) << name;
  EXPECT_EQ(StreamPool().AllItems().size(), 10u);
  EXPECT_TRUE(StreamPool().ActiveItems().empty());
}

TEST_F(PlaySfxCheckTest, AnUnknownKindListsTheKindsAndFails) {
  // Names are matched with their case, so takemoney is not TakeMoney. The name is refused before a
  // stream manager exists, as the last check shows.
  EXPECT_EQ(PlaySfxCheck(engine, "takemoney", out, err), 2);
  EXPECT_EQ(err.str(),
            "Unknown sound effect \"takemoney\". The kinds are: GiveCustomer, TakeCustomer, "
            "OpenUpgradePanel, BuyObject, TakeMoney, Footstep, GiveMoney, BuildAttraction\n");
  EXPECT_EQ(AudioStreamManager::StoredInstance(), nullptr);
}

TEST_F(PlaySfxCheckTest, ALoopingKindIsStoppedAtTheLimit) {
  Boot();
  SfxSettings s;
  SFXContainer loop;
  loop.name = "Footstep";
  loop.loop = true;
  loop.clips.push_back({.audioClip = Tone("hum", 0.2)});
  s.containers.push_back(loop);
  SfxSettings::Use(s);
  // The 0.2 s loop would go round about five times within the limit of 1 s and never end. It is
  // stopped instead, and its stream must still return to the pool.
  EXPECT_EQ(PlaySfxCheck(engine, "Footstep", out, err, 1.0), 1);
  EXPECT_EQ(err.str(), "Footstep (hum) did not finish within 1 s and was stopped\n");
  EXPECT_TRUE(StreamPool().ActiveItems().empty());
}

// A pitch of 0 or below is named when the settings are read, and the sound still plays to its
// end (at the lowest pitch) and gives its stream back.
TEST_F(PlaySfxCheckTest, APitchOfZeroOrBelowIsReportedAtLoadAndStillEnds) {
  struct Case {
    const char* pitch;
    const char* warning;
  };
  // In the third case the range is given with its ends swapped and a draw could well be positive.
  // The warning still names -1, the lowest value that can come up.
  for (const Case c : {
           Case{"-0.5", "#/sfx/containers/0/pitch (TakeMoney) can be -0.5, not above 0"},
           Case{"0", "#/sfx/containers/0/pitch (TakeMoney) can be 0, not above 0"},
           Case{R"({"isRandom": true, "randomMinMax": [1, -1]})",
                "#/sfx/containers/0/pitch (TakeMoney) can be -1, not above 0"},
       }) {
    SCOPED_TRACE(c.pitch);
    ph::LogCapture log;
    BasaltSettings settings;
    settings.json.client = "LibraryJsonClient";
    settings.sfxJson = nlohmann::json::parse(std::string(R"({"containers": [{"name": "TakeMoney",
        "pitch": )") + c.pitch + R"(, "clips": [{"audioClip": "coin_a"}]}]})");
    BasaltSettings::Use(settings);
    SfxSettings::Unload();  // read the section just given
    // Counted anew for each case, as the engine's clock runs on through the loop.
    const uint64_t before = engine.GetClock().frameCount;
    EXPECT_EQ(PlaySfxCheck(engine, "TakeMoney", out, err, 10.0), 0) << err.str();
    EXPECT_EQ(log.Count(ph::LogLevel::Warning,
                        std::string("SfxSettings: ") + c.warning + "; it plays at pitch 0.1."),
              1u);
    // coin_a lasts 0.32 s: at pitch 0.1 that is 3.2 s.
    EXPECT_LE(engine.GetClock().frameCount - before, 200u);
    EXPECT_TRUE(StreamPool().ActiveItems().empty());
  }
}

}  // namespace
}  // namespace basalt::test
