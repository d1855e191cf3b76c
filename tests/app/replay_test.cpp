/*
 * Runs the whole game headless, recording or replaying, and checks that the same input gives the
 * same save; then tests the replay's JSON form on its own. RunGame starts a game in a data
 * directory of its own with a SteeredProbe in the game scene, and either a drive function feeds it
 * SDL events or a replay file supplies the input. The probe writes its position, the gestures it
 * saw and a random draw to the prefs store, and the rows read from the database after the run are
 * what the tests compare. A slip in timing, input or randomness thus shows up as a differing row.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <map>

#include "app/game_scene.h"
#include "app/pointer_input.h"
#include "app/replay.h"
#include "framework/data/prefs_backend.h"
#include "framework/input/input_controller.h"
#include "game_runs.h"
#include "platform/core/component.h"
#include "platform/core/node.h"
#include "platform/core/random.h"
#include "platform/input/joystick_axes.h"
#include "platform/input/pointer_state.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "sdl_events.h"

namespace {

using namespace app_test;
using namespace sdl_test;

constexpr float kProbeSpeed = 4.0f;  // units a second at full deflection

// Walks as the axes say and keeps in the save what a player's progress would depend on:
// where it stands, what the pointer did through the framework's gestures, and one draw of
// the random source.
class SteeredProbe : public ph::Component {
 protected:
  // The handlers add to what the store already holds, so the counts are right only for a save that
  // starts without Probe rows. The press and release positions are overwritten each time and end
  // up as those of the last gesture.
  void Start() override {
    auto& input = basalt::InputController::Instance();
    auto& pointer = GetEngine().System<ph::PointerState>();
    _touched = input.OnMouseTouchedEvent().Subscribe([&pointer](const basalt::MouseData&) {
      auto& store = basalt::PrefsBackend::Get();
      store.SetInt("Probe.presses", store.GetInt("Probe.presses", 0) + 1);
      store.SetFloat("Probe.pressX", pointer.Position().x);
      store.SetFloat("Probe.pressY", pointer.Position().y);
    });
    _held = input.OnMouseHoldEvent().Subscribe([](const basalt::MouseData&) {
      auto& store = basalt::PrefsBackend::Get();
      store.SetInt("Probe.heldFrames", store.GetInt("Probe.heldFrames", 0) + 1);
    });
    _released = input.OnMouseReleasedEvent().Subscribe([&pointer](const basalt::MouseData&) {
      auto& store = basalt::PrefsBackend::Get();
      store.SetFloat("Probe.releaseX", pointer.Position().x);
      store.SetFloat("Probe.releaseY", pointer.Position().y);
    });
    // Drawn once per probe, so it depends on the seed and on the draws made before it. The wide
    // range makes it unlikely that two seeds give the same number by chance.
    basalt::PrefsBackend::Get().SetInt("Probe.luck", ph::Random::Range(0, 1000000));
  }
  void Update() override {
    const glm::vec2 axes = GetEngine().System<ph::JoystickAxes>().Axes();
    ph::Node& node = GetNode();
    // The horizontal axis moves along x and the vertical one along z. At full deflection a frame
    // of 1/60 s covers 4 / 60, about 0.067 units, and a second covers 4.
    node.SetPosition(node.Position() +
                     glm::vec3(axes.x, 0, axes.y) * kProbeSpeed * ph::Time::DeltaTime());
    // Written every frame, since no step marks the end of a run: the last frame's values are the
    // ones left in the save.
    auto& store = basalt::PrefsBackend::Get();
    store.SetFloat("Probe.x", node.Position().x);
    store.SetFloat("Probe.z", node.Position().z);
  }

 private:
  // Kept as members so that the handlers stay subscribed beyond Start.
  ph::Subscription _touched, _held, _released;
};

// What a run leaves behind for comparison. The exit code starts at -1 so that a session whose run
// gave no result cannot pass for a clean exit. The stored rows have the form key|type|value.
struct Session {
  int exitCode = -1;
  app::RunSummary summary;
  std::vector<std::string> stored;
};

// One run of the whole game, headless, with the probe in the game scene; `drive` (if any)
// runs at the start of each frame's input phase, before the recorder looks.
Session RunGame(const std::string& name, app::Options o,
                std::function<void(ph::Engine&)> drive = nullptr,
                std::function<void(ph::Scene&)> addToScene = nullptr) {
  // The options come in by value, so a test can pass the same ones to several runs; these four
  // fields are set here whatever the caller put in them. Runs are kept apart by `name`, which
  // picks the data directory.
  o.headless = true;
  o.noNetwork = true;
  o.dataDir = TempDir(name);
  o.assetsDir = fs::path(PARKHAND_SOURCE_DIR) / "assets";
  Session s;
  {
    // The block destroys the game before the save is read below, so anything it still writes while
    // shutting down is among the rows.
    app::GameApp game(o);
    // The drive and scene functions are captured by value because the nested lambdas run later,
    // inside Run. The game is captured by reference, which holds as it outlives its own run.
    game.SetBootHook([&game, drive, addToScene](ph::Engine& engine) {
      // The replacement scene builds the real one first and adds the probe to it, so the probe
      // runs alongside the real game's objects. Extras such as the corner button come last.
      engine.RegisterScene(app::kGameSceneName, [&game, addToScene](ph::Scene& scene) {
        app::BuildGameScene(scene, game.GetLevel());
        scene.CreateNode("Probe").AddComponent<SteeredProbe>();
        if (addToScene) addToScene(scene);
      });
      if (drive) engine.AddHook(ph::FramePhase::Input, [&engine, drive] { drive(engine); });
    });
    s.exitCode = game.Run();
    s.summary = game.Summary();
  }
  // The rows have to be read before the directory goes. A recording that must survive the run
  // therefore belongs outside it, as the tests below arrange.
  s.stored = StoredRows(o.dataDir / "prefs.sqlite3");
  fs::remove_all(o.dataDir);
  return s;
}

// Cuts each row at its first and last bar and drops the type between them: "Probe.presses|int|2"
// becomes "2" under "Probe.presses". Values stay text, so tests compare them as strings or convert
// them.
std::map<std::string, std::string> AsMap(const std::vector<std::string>& rows) {
  std::map<std::string, std::string> m;
  for (const std::string& r : rows) {
    const auto bar = r.find('|');
    m[r.substr(0, bar)] = r.substr(r.rfind('|') + 1);
  }
  return m;
}

// A player's short session, fed through the same handlers as a window's events.
void PlayASession(ph::Engine& engine) {
  auto& axes = engine.System<ph::JoystickAxes>();
  auto& pointer = engine.System<app::PointerInput>();
  // Each event goes to both handlers, since one press can steer through the axes and be a pointer
  // gesture as well.
  auto both = [&](const SDL_Event& e) {
    axes.HandleEvent(e);
    pointer.HandleEvent(e);
  };
  // Each step happens on exactly one frame. D is down from frame 5 to 70 and W from 40 to 100, so
  // the walk goes right, then diagonally for 30 frames, then forward. Moving a step changes the
  // distances that the tests check loosely.
  switch (engine.GetClock().frameCount) {
    case 5:
      both(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
      break;
    case 40:
      both(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
      break;
    case 70:
      both(Key(SDL_KEYUP, SDL_SCANCODE_D));
      break;
    case 80:
      both(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
      break;  // outside any UI: steers too
    case 85:
      both(Mouse(SDL_MOUSEMOTION, 180, 200));
      break;
    case 90:
      both(Mouse(SDL_MOUSEBUTTONUP, 180, 200));
      break;
    case 95:
      // A tap within one frame.
      both(Mouse(SDL_MOUSEBUTTONDOWN, 300, 100));
      both(Mouse(SDL_MOUSEBUTTONUP, 300, 100));
      break;
    case 100:
      both(Key(SDL_KEYUP, SDL_SCANCODE_W));
      break;
    default:
      break;
  }
}

// A stop asked for by a signal (Ctrl-C, a logout's SIGTERM, the terminal closing) ends the run
// as a clean stop: exit 0 and the session's recording written. One after another in one
// process, so no stop is left over for the next run.
TEST(ReplayRunTest, AStopSignalEndsTheRunCleanlyAndKeepsTheRecording) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    // A folder apart from the run's data directory, which RunGame deletes before the recording is
    // read.
    const fs::path file = TempDir("signal-recording") / "session.json";
    fs::create_directories(file.parent_path());
    app::Options rec;
    // Far beyond the frame of the signal: if the stop were ignored, the run would go on to this
    // limit and fail the check on the frame count.
    rec.frames = 100000;
    rec.record = file;
    const Session run = RunGame("signal", rec, [signal](ph::Engine& engine) {
      PlayASession(engine);
      // raise delivers the signal to the calling thread before it returns, so the stop is asked
      // for at a known frame, in the input phase. With the default action any of the three would
      // kill the test process itself.
      if (engine.GetClock().frameCount == 90) std::raise(signal);
    });
    EXPECT_EQ(run.exitCode, 0);
    // The frame in which the signal lands may still finish; the bound leaves no room for the run
    // to carry on after it.
    EXPECT_LE(run.summary.frames, 91);
    std::string error;
    const auto replay = app::ReadReplay(file, error);
    ASSERT_TRUE(replay) << error;
    // By frame 90 the session has made key changes, a press, a drag and a release, so a recording
    // cut off early or left empty would fall short.
    EXPECT_GT(replay->input.size(), 4u);
    fs::remove_all(file.parent_path());
  }
}

TEST(ReplayRunTest, ARecordedSessionReplaysTwiceToTheSameSaveAndSummary) {
  const fs::path file = TempDir("recorded") / "session.json";
  fs::create_directories(file.parent_path());
  app::Options rec;
  rec.frames = 120;
  rec.record = file;
  // This run is the reference: it plays live input and records it, and its rows are what both
  // replays must reproduce.
  const Session original = RunGame("rec", rec, PlayASession);
  ASSERT_EQ(original.exitCode, 0);

  std::string error;
  const auto replay = app::ReadReplay(file, error);
  ASSERT_TRUE(replay) << error;
  // 120 frames at 60 a second are 2 s. The duration has to reach past the last input at frame 100,
  // or a replay would stop too early to match.
  EXPECT_NEAR(*replay->duration, 2.0, 1e-9);
  // Keys, the floating joystick and two gestures: far more than one entry, far fewer than
  // one a frame.
  EXPECT_GT(replay->input.size(), 8u);
  EXPECT_LT(replay->input.size(), 60u);

  app::Options play;
  play.replay = file;  // no limit: it runs to the recorded end
  // No drive function here, so all the input the probe sees comes from the file. Playing it twice
  // shows that a replay also repeats itself, not just the live run.
  const Session first = RunGame("play1", play);
  const Session second = RunGame("play2", play);
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(second.exitCode, 0);
  for (const Session* s : {&first, &second}) {
    EXPECT_EQ(s->summary.frames, original.summary.frames);
    // Compared exactly, without a tolerance: the replay has to take the same steps in time, as a
    // drift in the clock would also move the probe.
    EXPECT_EQ(s->summary.simSeconds, original.summary.simSeconds);
    EXPECT_EQ(s->summary.scene, "Game");
    EXPECT_EQ(s->stored, original.stored);
  }
  // The session did something worth replaying.
  const auto m = AsMap(original.stored);
  // The drag that starts at frame 80 and the tap at frame 95, whose press and release fall within
  // one frame and must still count.
  EXPECT_EQ(m.at("Probe.presses"), "2");
  // D is down for 65 frames, about 4.3 units at full deflection, and W for 60, which is 4. Asking
  // for more than 2 leaves room for the frames before the probe exists and for the diagonal
  // stretch.
  EXPECT_GT(std::stof(m.at("Probe.x")), 2.0f);
  EXPECT_GT(std::stof(m.at("Probe.z")), 2.0f);
  fs::remove_all(file.parent_path());
}

// A button in the bottom-left corner: screen pixels (0, 0) to (320, 180) at 1280 x 720.
void AddCornerButton(ph::Scene& scene) {
  ph::Node& hud = scene.CreateNode("HUD");
  hud.AddComponent<ph::ui::RectTransform>().Stretch();
  hud.AddComponent<ph::ui::Canvas>();
  auto& rect = ph::ui::CreateElement(hud, "CornerButton");
  // Sizes are in canvas units, which come to two thirds of a pixel on the headless screen: 480 x
  // 270 units cover 320 x 180 pixels.
  rect.Place({0, 0}, {0, 0}, {0, 0}, {480, 270});
  rect.GetNode().AddComponent<ph::ui::Image>(glm::vec4(1));
  auto& button = rect.GetNode().AddComponent<ph::ui::Button>();
  // The handler captures nothing and fetches the store at each click, so it may outlive this
  // function. Its handle is let go with Release, as there is no member here to keep it in.
  button.OnClick()
      .Subscribe([] {
        auto& store = basalt::PrefsBackend::Get();
        store.SetInt("Ui.clicks", store.GetInt("Ui.clicks", 0) + 1);
      })
      .Release();
}

// Presses in window units (y down): on the button, then in the open park.
void TapTheButtonThenThePark(ph::Engine& engine) {
  auto& axes = engine.System<ph::JoystickAxes>();
  auto& pointer = engine.System<app::PointerInput>();
  auto both = [&](const SDL_Event& e) {
    axes.HandleEvent(e);
    pointer.HandleEvent(e);
  };
  auto& store = basalt::PrefsBackend::Get();
  switch (engine.GetClock().frameCount) {
    // 100 from the left and 720 - 620 = 100 from the bottom, inside the button's 320 x 180 pixels.
    // By this frame the game scene has to be up, or there would be no button to hit.
    case 40:
      both(Mouse(SDL_MOUSEBUTTONDOWN, 100, 620));
      break;
    case 41:
      // Looked at one frame after the press, when the frame of the press has run in full. Stored
      // as 0 or 1, so that the test can read it from the save.
      store.SetInt("Stick.onButton", axes.FloatingJoystick().visible);
      break;
    case 45:
      both(Mouse(SDL_MOUSEBUTTONUP, 100, 620));
      break;
    case 50:
      // (900, 420) from the bottom left, well clear of the button, so this press may bring up the
      // floating joystick.
      both(Mouse(SDL_MOUSEBUTTONDOWN, 900, 300));
      break;
    case 51:
      store.SetInt("Stick.inPark", axes.FloatingJoystick().visible);
      break;
    case 55:
      both(Mouse(SDL_MOUSEBUTTONUP, 900, 300));
      break;
    default:
      break;
  }
}

TEST(ReplayRunTest, APressOnTheUiClicksItWithoutSteeringAndItsReplayClicksAgain) {
  const fs::path file = TempDir("ui-tap") / "session.json";
  fs::create_directories(file.parent_path());
  app::Options rec;
  rec.frames = 60;
  rec.record = file;
  // The button is added on top of the usual scene, so the probe and the button see the same two
  // presses and their counts can be told apart.
  const Session live = RunGame("ui-live", rec, TapTheButtonThenThePark, AddCornerButton);
  ASSERT_EQ(live.exitCode, 0);
  auto m = AsMap(live.stored);
  EXPECT_EQ(m["Ui.clicks"], "1");
  EXPECT_EQ(m["Stick.onButton"], "0");
  EXPECT_EQ(m["Stick.inPark"], "1");
  EXPECT_EQ(m["Probe.presses"], "2");  // the framework's gestures see both
  EXPECT_EQ(m["Probe.pressX"], "900.0");
  EXPECT_EQ(m["Probe.pressY"], "420.0");  // screen pixels from the bottom

  app::Options play;
  play.replay = file;
  // The button has to be added again, as the click comes from the button's own handling of the
  // replayed press and release. Without the drive function no Stick rows are written, so the
  // checks below look at the click and the presses alone.
  const Session replayed = RunGame("ui-replay", play, nullptr, AddCornerButton);
  m = AsMap(replayed.stored);
  EXPECT_EQ(m["Ui.clicks"], "1");
  EXPECT_EQ(m["Probe.presses"], "2");
  fs::remove_all(file.parent_path());
}

TEST(ReplayRunTest, AHandWrittenReplaySteersTheProbeAndKeepsItsSeed) {
  const fs::path dir = TempDir("handwritten");
  // Writes the same input under a given seed, so two files differ in nothing else and a differing
  // draw can be put down to the seed.
  auto write = [&](int seed) {
    const fs::path file = dir / ("seed" + std::to_string(seed) + ".json");
    // The game scene (and the probe) is there a few frames after the start, at 0.5 s.
    WriteText(file, "{\"seed\": " + std::to_string(seed) + R"(, "duration": 2.5, "input": [
      {"at": 0.5, "horizontal": 1, "vertical": 0},
      {"at": 1.5, "horizontal": 0, "vertical": 1},
      {"at": 2.0, "pointer": "press", "x": 640, "y": 360},
      {"at": 2.1, "pointer": "move", "x": 700, "y": 300},
      {"at": 2.2, "pointer": "release", "x": 720, "y": 330}]})");
    return file;
  };
  app::Options o;
  o.replay = write(7);
  const Session a = RunGame("hand-a", o);
  const Session b = RunGame("hand-b", o);
  o.replay = write(8);
  const Session other = RunGame("hand-c", o);
  ASSERT_EQ(a.exitCode, 0);
  // The duration of 2.5 s at 60 frames a second, not the last entry at 2.2 s, sets the end.
  EXPECT_EQ(a.summary.frames, 150u);
  // Every row is compared, those of the game itself as well as the probe's.
  EXPECT_EQ(a.stored, b.stored);

  const auto m = AsMap(a.stored);
  // One second right, then one forward; the change lands within a frame of its time.
  const float frame = kProbeSpeed / 60.0f;
  // Right from 0.5 to 1.5 s and forward from 1.5 to 2.5 s, a second and 4 units each. The
  // tolerance is one frame's walk, 4 / 60, plus a little for rounding. The pointer entries from
  // 2.0 s on must not steer, or these distances would be off.
  EXPECT_NEAR(std::stof(m.at("Probe.x")), kProbeSpeed * 1.0f, frame + 1e-3f);
  EXPECT_NEAR(std::stof(m.at("Probe.z")), kProbeSpeed * 1.0f, frame + 1e-3f);
  EXPECT_EQ(m.at("Probe.presses"), "1");
  EXPECT_EQ(m.at("Probe.pressX"), "640.0");
  EXPECT_EQ(m.at("Probe.pressY"), "360.0");
  EXPECT_EQ(m.at("Probe.releaseX"), "720.0");
  // 330 comes back as written, not as 720 - 330 = 390: positions in a replay already count from
  // the bottom, unlike those of SDL events.
  EXPECT_EQ(m.at("Probe.releaseY"), "330.0");
  // Held from 2.0 s up to the frame of the release at 2.2 s.
  EXPECT_NEAR(std::stoi(m.at("Probe.heldFrames")), 12, 1);
  // The seed reaches the game's random source.
  EXPECT_NE(AsMap(other.stored).at("Probe.luck"), m.at("Probe.luck"));
  fs::remove_all(dir);
}

TEST(ReplayRunTest, ACommandLineLimitWinsOverTheReplaysEnd) {
  const fs::path file = TempDir("limit") / "short.json";
  WriteText(file, R"({"seed": 1, "input": [{"at": 0.5, "horizontal": -1, "vertical": 0}]})");
  app::Options o;
  o.replay = file;
  // Without a duration or a frame limit the end is the entry at 0.5 s, which is 30 frames.
  EXPECT_EQ(RunGame("limit-a", o).summary.frames, 30u);  // ends with its last entry
  // 90 frames are 1.5 s, a full second beyond the only entry, so the probe walks 4 units to the
  // left in that time.
  o.frames = 90;
  const Session longer = RunGame("limit-b", o);
  EXPECT_EQ(longer.summary.frames, 90u);
  // The last axes hold after the replay's entries run out.
  EXPECT_NEAR(std::stof(AsMap(longer.stored).at("Probe.x")), -kProbeSpeed * 1.0f,
              kProbeSpeed / 60.0f + 1e-3f);
  fs::remove_all(file.parent_path());
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
  app::Replay r;
  // The largest seed the parser takes, 2 to the power of 32 less 1; the next number up is among
  // the refused ones in the test below.
  r.seed = 4294967295u;
  // Frame times that a reading an ulp off would change.
  r.duration = 731303.0 / 60.0;
  // Entries have to be in order of time, though several may share one, as those at 90695 / 60 do;
  // an entry earlier than the one before it is refused on reading.
  r.input = {
      {.at = 0.016666666666666666, .axes = {0.70710677f, -0.70710677f}},
      {.at = 90691.0 / 60.0, .axes = {1e-40f, -0.0f}},
      {.at = 90691.5 / 60.0, .kind = app::ReplayEntry::Kind::Press, .position = {1.5f, 719}},
      {.at = 90691.5 / 60.0, .kind = app::ReplayEntry::Kind::Move, .position = {2, 700}},
      {.at = 90692.0 / 60.0, .kind = app::ReplayEntry::Kind::Release, .position = {0, 0}},
      {.at = 90693.0 / 60.0, .kind = app::ReplayEntry::Kind::Speed, .speed = 4},
      {.at = 90694.0 / 60.0, .kind = app::ReplayEntry::Kind::Pause, .paused = true},
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::Pause, .paused = false},
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::Sound, .on = false},
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::Vibration, .on = false},
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::Music, .on = true},
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::HighContrast, .on = true},
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::FlowOverlay, .on = true},
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::UiScale, .percent = 175},
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::Upgrade, .button = 2},
      // Every float a volume can hold reads back to itself: the tenths and odd ones.
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::MasterVolume, .volume = 0.7f},
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::MusicVolume, .volume = 0.1f},
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::EffectsVolume, .volume = 0.33333334f},
      {.at = 90695.0 / 60.0, .kind = app::ReplayEntry::Kind::EffectsVolume, .volume = 0}};
  std::string error;
  // Goes through text in memory, so this tests the format alone and not the reading or writing of
  // files.
  const auto back = app::ParseReplay(app::ToJson(r), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, r);
  // No duration: the replay ends with its last entry.
  r.duration.reset();
  EXPECT_EQ(r.EndTime(), 90695.0 / 60.0);
}

TEST(ReplayFileTest, BadReplaysSayWhereAndWhatIsWrongInOneLine) {
  struct Case {
    std::string text;
    const char* message;
  };
  // 106000 lists within each other. The reader has to give up at column 65, on the first bracket
  // past 64 levels, instead of following the nesting down, and shorten the path it prints.
  const std::string deep = std::string(106000, '[') + std::string(106000, ']');
  // A valid document but for a key of 1048576 letters, which the message has to cut short.
  const std::string longName =
      std::string(R"({"seed": 7, "input": [], ")") + std::string(1 << 20, 'k') + R"(": 1})";
  // The cases from the empty text to the repeated seed fail while the JSON is being read and give
  // a line and column, counted from 1. The others are well-formed but break the replay's rules,
  // and are located by path alone. List positions in a path count from 0, so "#/input/1/at" is the
  // time of the second entry.
  const Case cases[] = {
      {"", "#: line 1, column 1: not valid JSON (the document is empty)"},
      {R"({"seed": 7, "input": [)", "#/input/0: line 1, column 23: not valid JSON (invalid value)"},
      {R"({"seed": 7, "input": [{"at": 1e400, "horizontal": 0, "vertical": 0}]})",
       "#/input/0/at: line 1, column 30: not valid JSON (number too big to be stored in double)"},
      {R"({"seed": 3, "duration": 37.0e308, "input": []})",
       "#/duration: line 1, column 25: a number is too big to be stored in a double"},
      {deep, "#/0/0/0/0/0/0/0/0/0/0/0/0/...: line 1, column 65: nested deeper than 64 levels"},
      {R"({"seed": 7, "seed": 8, "input": []})",
       "#/seed: line 1, column 19: the member name \"seed\" appears twice"},
      {"[1, 2]", "#: must be an object, not a list"},
      {R"({"input": []})", "#: has no \"seed\""},
      {R"({"seed": -1, "input": []})", "#/seed: must be a whole number from 0 to 4294967295"},
      {R"({"seed": 1.5, "input": []})",
       "#/seed: must be a whole number from 0 to 4294967295, not a number"},
      {R"({"seed": 4294967296, "input": []})",
       "#/seed: must be a whole number from 0 to 4294967295"},
      {R"({"seed": 7})", "#: has no \"input\""},
      {R"({"seed": 7, "input": {}})", "#/input: must be a list, not an object"},
      {R"({"seed": 7, "input": [], "speed": 2})", "#/speed: unknown key"},
      {longName, "#/kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...: unknown key"},
      {R"({"seed": 7, "duration": -1, "input": []})", "#/duration: must be at least 0"},
      {R"({"seed": 7, "input": [3]})",
       "#/input/0: must be axes (\"horizontal\" and \"vertical\"), a pointer event "
       "(\"pointer\", \"x\" and \"y\"), a game speed (\"speed\"), a pause (\"paused\"), a "
       "switch (\"sound\", \"vibration\", \"music\", \"highContrast\" or "
       "\"flowOverlay\"), a volume (\"masterVolume\", \"musicVolume\" or \"effectsVolume\"), a UI "
       "size "
       "(\"uiScale\") or an upgrade button pressed (\"upgrade\"), not an integer"},
      {R"({"seed": 7, "input": [{"horizontal": 1, "vertical": 0}]})", "#/input/0: has no \"at\""},
      {R"({"seed": 7, "input": [{"at": "soon", "horizontal": 1, "vertical": 0}]})",
       "#/input/0/at: must be a number, not a string"},
      {R"({"seed": 7, "input": [{"at": -0.5, "horizontal": 1, "vertical": 0}]})",
       "#/input/0/at: must be at least 0"},
      {R"({"seed": 7, "input": [{"at": 0, "horizontol": 1, "vertical": 0}]})",
       "#/input/0/horizontol: unknown key"},
      {R"({"seed": 7, "input": [{"at": 0, "horizontal": 1}]})", "#/input/0: has no \"vertical\""},
      {R"({"seed": 7, "input": [{"at": 0, "horizontal": 2, "vertical": 0}]})",
       "#/input/0/horizontal: must be at most 1"},
      {R"({"seed": 7, "input": [{"at": 0}]})",
       "#/input/0: must be axes (\"horizontal\" and \"vertical\"), a pointer event "
       "(\"pointer\", \"x\" and \"y\"), a game speed (\"speed\"), a pause (\"paused\"), a "
       "switch (\"sound\", \"vibration\", \"music\", \"highContrast\" or "
       "\"flowOverlay\"), a volume (\"masterVolume\", \"musicVolume\" or \"effectsVolume\"), a UI "
       "size "
       "(\"uiScale\") or an upgrade button pressed (\"upgrade\")"},
      {R"({"seed": 7, "input": [{"at": 0, "speed": 3}]})",
       "#/input/0/speed: must be one of 1, 2, 4"},
      {R"({"seed": 7, "input": [{"at": 0, "paused": 1}]})",
       "#/input/0/paused: must be a bool, not an integer"},
      {R"({"seed": 7, "input": [{"at": 0, "sound": "off"}]})",
       "#/input/0/sound: must be a bool, not a string"},
      {R"({"seed": 7, "input": [{"at": 0, "uiScale": 110}]})",
       "#/input/0/uiScale: must be one of 75, 100, 125, 150, 175, 200"},
      {R"({"seed": 7, "input": [{"at": 0, "upgrade": 3}]})",
       "#/input/0/upgrade: must be one of 1, 2"},
      {R"({"seed": 7, "input": [{"at": 0, "musicVolume": 1.1}]})",
       "#/input/0/musicVolume: must be at most 1"},
      {R"({"seed": 7, "input": [{"at": 0, "masterVolume": "70 %"}]})",
       "#/input/0/masterVolume: must be a number, not a string"},
      {R"({"seed": 7, "input": [{"at": 0, "pointer": "tap", "x": 1, "y": 1}]})",
       "#/input/0/pointer: must be one of \"press\", \"move\", \"release\""},
      {R"({"seed": 7, "input": [{"at": 0, "pointer": "press", "x": 1}]})",
       "#/input/0: has no \"y\""},
      // A float would hold it as infinity, which a recording writes back as null.
      {R"({"seed": 7, "input": [{"at": 0, "pointer": "press", "x": 8e71, "y": 1}]})",
       "#/input/0/x: must be at most 1000000"},
      {R"({"seed": 7, "input": [{"at": 0, "pointer": "press", "x": 1, "y": 1, "button": 2}]})",
       "#/input/0/button: unknown key"},
      {R"({"seed": 7, "input": [{"at": 1, "horizontal": 0, "vertical": 0},
                                 {"at": 0.5, "horizontal": 1, "vertical": 0}]})",
       "#/input/1/at: 0.5 comes before the previous entry's 1"},
  };
  for (const Case& c : cases) {
    // Cut to 80 characters so that a failure does not print the huge documents in full.
    SCOPED_TRACE(c.text.substr(0, 80));
    std::string error;
    EXPECT_FALSE(app::ParseReplay(c.text, error));
    // The whole text has to match, so a changed wording in the parser needs the same change here.
    EXPECT_EQ(error, c.message);
  }
}

TEST(ReplayFileTest, ABadReplayFileStopsTheGameBeforeItStartsAndNamesTheFile) {
  const fs::path dir = TempDir("badfile");
  WriteText(dir / "typo.json", R"({"seed": 7, "input": [{"at": 0, "horizontol": 1}]})");
  WriteText(dir / "big.json",
            R"({"seed": 7, "input": [{"at": 1e400, "horizontal": 0, "vertical": 0}]})");
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);  // nobody writes: open would block
  struct Case {
    fs::path file;
    const char* message;
  };
  // The last cases are refused for the kind of file they are, before any reading: a directory
  // holds no text, opening the pipe would wait for a writer, and /dev/zero has no end.
  for (const Case& c :
       {Case{dir / "typo.json", "#/input/0: must be axes (\"horizontal\" and \"vertical\")"},
        Case{dir / "big.json",
             "#/input/0/at: line 1, column 30: not valid JSON (number too big "
             "to be stored in double)"},
        Case{dir / "missing.json", "no such file"}, Case{dir, "not a regular file"},
        Case{dir / "fifo.json", "not a regular file"}, Case{"/dev/zero", "not a regular file"}}) {
    const auto r = RunParkhand("--headless --no-network --data-dir " + (dir / "save").string() +
                               " --replay " + c.file.string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    // Searched for within the output, so a message here may be just the start of the full one, as
    // for typo.json.
    EXPECT_NE(r.output.find("Replay file '" + c.file.string() + "': " + c.message),
              std::string::npos)
        << r.output;
    // The program prints this summary line for a run it has played, so its absence shows that no
    // game ran.
    EXPECT_EQ(r.output.find("parkhand: frames="), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "save")) << "a bad replay must not touch the save";
  }
  // A recording that cannot be written has to stop the game at the start too, before there is a
  // save, and not after the player's session is over.
  const auto unwritable =
      RunParkhand("--headless --no-network --frames 10 --data-dir " + (dir / "save").string() +
                  " --record " + (dir / "no-such-folder" / "out.json").string());
  EXPECT_EQ(unwritable.exitCode, 2);
  EXPECT_NE(unwritable.output.find("no-such-folder/out.json': cannot be written"),
            std::string::npos)
      << unwritable.output;
  EXPECT_FALSE(fs::exists(dir / "save"));
  // A replay brings its own seed, and recording a replay is not replaying one.
  for (const char* clash : {" --seed 3", " --record out.json"}) {
    // The replay named here is a bad one itself, yet the output has to report the clash of
    // options.
    const auto r = RunParkhand("--headless --replay " + (dir / "typo.json").string() + clash);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("excludes"), std::string::npos) << r.output;
  }
  fs::remove_all(dir);
}

TEST(ReplayFileTest, TheBinaryPlaysAHandWrittenReplayTwiceToTheSameSaveAndSummary) {
  const fs::path dir = TempDir("binary-replay");
  WriteText(dir / "walk.json", R"({"seed": 7, "input": [
    {"at": 0.0, "horizontal": 1, "vertical": 0},
    {"at": 1.5, "pointer": "press", "x": 640, "y": 360},
    {"at": 1.6, "pointer": "release", "x": 640, "y": 360},
    {"at": 2.0, "horizontal": 0, "vertical": 0}]})");
  std::vector<std::string> summaries, saves;
  // Each run gets a save directory of its own, so the second starts as fresh as the first and does
  // not build on its progress.
  for (const char* run : {"a", "b"}) {
    const fs::path save = dir / run;
    const auto r = RunParkhand("--headless --no-network --data-dir " + save.string() +
                               " --replay " + (dir / "walk.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    summaries.push_back(SimulatedSummary(r.output));
    std::string rows;
    // Joined into one text per run, so that a single comparison covers the number, order and
    // content of the rows.
    for (const auto& row : StoredRows(save / "prefs.sqlite3")) rows += row + "\n";
    saves.push_back(rows);
  }
  // The replay has no duration, so it ends with its entry at 2.0 s, after 120 frames. This line
  // pins the numbers; the comparisons below show that the second run repeats them.
  EXPECT_EQ(summaries[0], "parkhand: frames=120 sim=2.000s scene=Game");
  EXPECT_EQ(summaries[0], summaries[1]);
  EXPECT_EQ(saves[0], saves[1]);
  fs::remove_all(dir);
}

}  // namespace
