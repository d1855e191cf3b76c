/*
 * Runs the game through RunParkhand on level files written to scratch folders and judges it by
 * exit code, printed output and what the save folder holds. Most of these files are edits of
 * slice.json made in memory, so the tests follow that level as it changes but rely on its entry
 * names and order. The cases cover refusing broken levels, building save keys from a level's
 * names, and tying a recording to the level it was made on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app_test_support.h"

namespace {

using namespace app_test;
using nlohmann::json;

const fs::path kLevels = fs::path(PARKHAND_SOURCE_DIR) / "assets/levels";

// A missing or malformed file makes json::parse throw, so the test fails here instead of going on
// with an empty level.
json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// Counts newline characters, not pieces of text: a last line without its newline adds nothing, so
// a result of 1 needs the message to be terminated.
int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A broken level file stops the game before it starts: exit code 2, one line naming the file,
// the entry and what is wrong, and no save touched.
TEST(LevelFileTest, ABrokenLevelFileStopsTheGameWithOneLineNamingTheEntry) {
  const fs::path dir = TempDir("badlevel");
  const json slice = ReadJson(kLevels / "slice.json");
  struct Case {
    const char* name;
    std::function<void(json&)> change;  // of the slice; null: the file is not JSON
    std::string message;
  };
  // The number in a message's path is the array index, counted from 0: erasing the position of
  // rides[1] is reported at #/rides/1. Where a name is used twice, the message sits on the later
  // entry and points to the one that holds the name already.
  const Case cases[] = {
      {"not_json", nullptr, "#/name: line 1, column 10: not valid JSON (invalid value)"},
      {"missing_field", [](json& l) { l["rides"][1].erase("position"); },
       "#/rides/1: has no \"position\""},
      {"unknown_kind", [](json& l) { l["rides"][2]["kind"] = "ferrisWheel"; },
       "#/rides/2/kind: must be \"spinner\", \"swingBoat\" or \"track\""},
      {"two_rides_one_name", [](json& l) { l["rides"][1]["name"] = "Spinner"; },
       "#/rides/1/name: \"Spinner\" is already the name of #/rides/0/name"},
      // A zone's stored price and a building's levels would share a key prefix.
      {"zone_named_as_building", [](json& l) { l["rides"][0]["zone"]["name"] = "BusStop"; },
       "#/rides/0/zone/name: \"BusStop\" is already the name of #/busStop/name"},
      {"pile_named_as_ride_pile", [](json& l) { l["tutorial"]["pile"]["name"] = "SpinnerPile"; },
       "#/tutorial/pile/name: \"SpinnerPile\" is already the name of #/rides/0/name"},
      {"gate_on_unknown_zone", [](json& l) { l["gates"][0]["zone"] = "NoSuchZone"; },
       "#/gates/0/zone: there is no buying zone \"NoSuchZone\" in this level"},
      {"gate_beyond_the_hedge", [](json& l) { l["grounds"]["gateX"] = 40; },
       "#/grounds/gateX: the gate must lie between \"west\" and \"east\""},
      {"unknown_first_ride", [](json& l) { l["tutorial"]["firstRide"] = "SpinnerZone"; },
       "#/tutorial/firstRide: there is no ride \"SpinnerZone\" in this level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / (std::string(c.name) + ".json");
    if (c.change) {
      // The edit works on a copy, so each case has exactly one fault; changing the slice itself
      // would carry earlier faults into later cases and alter which message comes first.
      json level = slice;
      c.change(level);
      WriteText(file, level.dump(2));
    } else {
      // The value is missing after the colon: the brace is column 1, "name" with its quotes takes
      // 2 to 7, the colon 8, the space 9, and the closing brace the parser trips over is column
      // 10, as the expected message says.
      WriteText(file, "{\"name\": }");
    }
    const auto r = RunParkhand("--headless --no-network --frames 5 --data-dir " +
                               (dir / "save").string() + " --level " + file.string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_EQ(Lines(r.output), 1) << r.output;
    const std::string expected = "Level file '" + file.string() + "': " + c.message;
    // Anything from " (stored" on is cut off before the search; without that text find gives npos
    // and substr keeps the whole output. The message must then start at offset 8, so exactly eight
    // characters stand before it, and a longer prefix or any earlier text fails the case.
    EXPECT_EQ(r.output.substr(0, r.output.find(" (stored")).find(expected), 8u) << r.output;
    EXPECT_FALSE(fs::exists(dir / "save")) << "a bad level must not touch the save";
  }
  fs::remove_all(dir);
}

// The park comes from the file: its names are the ones the save keys hang on.
TEST(LevelFileTest, TheParkIsBuiltFromTheFileItsNamesKeyTheSave) {
  const fs::path dir = TempDir("namedlevel");
  json level = ReadJson(kLevels / "slice.json");
  level["name"] = "renamed";
  level["tutorial"]["pile"]["name"] = "StartMoney";
  WriteText(dir / "renamed.json", level.dump());
  const auto r =
      RunParkhand("--headless --no-network --sim-seconds 1 --data-dir " + (dir / "save").string() +
                  " --level " + (dir / "renamed.json").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The whole list is compared, so a row left under the pile's usual name would fail as well as a
  // missing one. The key is the pile's name from the file plus "_money", and its 1000 also counts
  // as earned.
  EXPECT_EQ(StoredRows(dir / "save" / "prefs.sqlite3"),
            (std::vector<std::string>{"MoneyEarned|int|1000", "StartMoney_money|int|1000"}));
  fs::remove_all(dir);
}

// A recording names its level; played back it builds that level again, and refuses another.
TEST(LevelFileTest, AReplayPlaysOnTheLevelItWasRecordedOnAndRefusesAnother) {
  const fs::path dir = TempDir("replaylevel");
  const fs::path replay = dir / "slice_run.json";
  fs::create_directories(dir);
  const auto rec =
      RunParkhand("--headless --no-network --sim-seconds 1 --data-dir " + (dir / "a").string() +
                  " --level " + (kLevels / "slice.json").string() + " --record " + replay.string());
  ASSERT_EQ(rec.exitCode, 0) << rec.output;
  std::stringstream text;
  // If the recording could not be opened, nothing is copied and the text stays empty, so the
  // search below fails rather than passing unnoticed.
  text << std::ifstream(replay).rdbuf();
  EXPECT_NE(text.str().find("\"level\": \"slice\""), std::string::npos) << text.str();

  // The playback gets a save folder of its own, so it does not start from what the recording run
  // left in "a". No --level is given: the level has to come from the recording.
  const auto again = RunParkhand("--headless --no-network --data-dir " + (dir / "b").string() +
                                 " --replay " + replay.string());
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(again.output.find("names no level"), std::string::npos) << again.output;

  // Older replays hold no level: they were recorded on the slice, which they play on, saying so
  // (a recording of the park that lost its key would otherwise play the slice unannounced).
  const fs::path old = fs::path(PARKHAND_SOURCE_DIR) / "tests/replays/bus_to_tickets.json";
  const auto legacy = RunParkhand("--headless --no-network --frames 10 --data-dir " +
                                  (dir / "d").string() + " --replay " + old.string());
  EXPECT_EQ(legacy.exitCode, 0) << legacy.output;
  EXPECT_NE(legacy.output.find("[warning] Replay file '" + old.string() +
                               "' names no level: it plays on the level \"slice\""),
            std::string::npos)
      << legacy.output;
  // Both files must be refused: the new recording because it names the slice, the old one because
  // naming no level counts as the slice. They can share the folder "c" because a refused run does
  // not create it, which is checked after each.
  for (const fs::path& file : {replay, old}) {
    const auto refused =
        RunParkhand("--headless --no-network --data-dir " + (dir / "c").string() + " --replay " +
                    file.string() + " --level " + (kLevels / "park.json").string());
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_EQ(Lines(refused.output), 1) << refused.output;
    EXPECT_NE(refused.output.find("Replay file '" + file.string() +
                                  "': recorded on the level \"slice\", not on \"park\""),
              std::string::npos)
        << refused.output;
    EXPECT_FALSE(fs::exists(dir / "c"));
  }
  fs::remove_all(dir);
}

}  // namespace
