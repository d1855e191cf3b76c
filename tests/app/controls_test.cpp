#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../ui/ui_test_fixture.h"
#include "app/controls_file.h"
#include "app/controls_setup.h"
#include "app/pause_setup.h"
#include "app_test_support.h"
#include "platform/core/game_speed.h"
#include "platform/input/joystick_axes.h"
#include "platform/input/key_bindings.h"
#include "sdl_events.h"
#include "ui/pause_menu.h"

namespace app {
namespace {

using ph::KeyAction;

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const ph::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines()) out.push_back(line.text);
  return out;
}

// A bad entry is one line naming it and costs that entry alone: it keeps its default keys
// while the rest of the file applies.
TEST(ControlsFileTest, ABadEntryIsOneLineAndKeepsItsDefaults) {
  const auto dir = app_test::TempDir("controls-file");
  const auto file = dir / "controls.json";
  const std::string name = "Controls file '" + file.string() + "'";
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    std::vector<int> pause;  // the pause keys after reading
  };
  const std::vector<int> p{SDL_SCANCODE_P}, esc{SDL_SCANCODE_ESCAPE};
  const std::vector<Case> cases{
      {R"({"moveUp": "W", "pause": ["P"]})",
       {name +
        ": #/moveUp: must be a list of one to four key names, such as [\"W\", \"Up\"], not a "
        "string; 'moveUp' keeps its default keys (W / Up)."},
       p},
      {R"({"moveUp": ["W", "Upp"], "pause": ["P"]})",
       {name +
        ": #/moveUp/1: \"Upp\" is not a key name; 'moveUp' keeps its default keys (W / Up)."},
       p},
      {R"({"moveUp": [], "pause": ["P"]})",
       {name +
        ": #/moveUp: must be a list of one to four key names, such as [\"W\", \"Up\"]; 'moveUp' "
        "keeps its default keys (W / Up)."},
       p},
      {R"({"jump": ["Space"], "pause": ["P"]})", {name + ": unknown action 'jump' is ignored."}, p},
      {R"({"pause": [1]})",
       {name + ": #/pause/0: must be a key name, such as \"W\" or \"Keypad 1\", not an integer; "
               "'pause' keeps its default keys (Escape)."},
       esc},
      {R"({"pause": ["P"],)",
       {name + ": #: line 1, column 17: not valid JSON (missing a name for object member); the "
               "default keys throughout."},
       esc},
      {R"([])", {name + ": #: must be an object, not a list; the default keys throughout."}, esc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    app_test::WriteText(file, c.text);
    ph::KeyBindings keys;
    ph::LogCapture log;
    ReadControls(file, keys);
    EXPECT_EQ(Lines(log), c.lines);
    EXPECT_EQ(keys.Keys(KeyAction::Pause), c.pause);
    EXPECT_EQ(keys.Keys(KeyAction::MoveUp), ph::KeyBindings::Defaults(KeyAction::MoveUp));
  }
  // No file: the defaults, and nothing to say.
  std::filesystem::remove(file);
  ph::KeyBindings keys;
  ph::LogCapture log;
  ReadControls(file, keys);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(keys.Keys(KeyAction::Pause), esc);
  std::filesystem::remove_all(dir);
}

TEST(ControlsFileTest, WhatIsWrittenReadsBackTheSame) {
  const auto dir = app_test::TempDir("controls-write");
  std::filesystem::create_directories(dir);
  ph::KeyBindings keys;
  keys.SetKeys(KeyAction::MoveLeft, {SDL_SCANCODE_J, SDL_SCANCODE_KP_4});
  keys.SetKeys(KeyAction::Mute, {SDL_SCANCODE_F5});
  std::string error;
  ASSERT_TRUE(WriteControls(dir / "controls.json", keys, error)) << error;
  EXPECT_NE(ReadText(dir / "controls.json").find("\"moveLeft\": [\"J\",\"Keypad 4\"]"),
            std::string::npos);
  ph::KeyBindings back;
  ph::LogCapture log;
  ReadControls(dir / "controls.json", back);
  EXPECT_TRUE(log.Lines().empty());
  for (KeyAction a : ph::AllKeyActions()) EXPECT_EQ(back.Keys(a), keys.Keys(a));
  // A folder that is not there: refused, and said so.
  EXPECT_FALSE(WriteControls(dir / "none" / "controls.json", keys, error));
  EXPECT_NE(error.find("cannot be written"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// The menu and the keys of a running game, from controls.json to a new binding written back.
class ControlsInGameTest : public ui::uitest::UiTestFixture {
 protected:
  void SetUp() override {
    UiTestFixture::SetUp();
    app_test::WriteText(dataDir / kControlsFileName, R"({"pause": ["P"]})");
    SetUpControls(*engine, dataDir);
    menu = &AddPauseMenu(engine->ActiveScene());
    Step(1);
  }
  bool Press(SDL_Scancode key) {
    const SDL_Event down = sdl_test::Key(SDL_KEYDOWN, key);
    if (HandleKeyCapture(*engine, down)) return true;
    engine->System<ph::JoystickAxes>().HandleEvent(down);
    const bool used = HandlePauseKeys(*engine, down);
    engine->System<ph::JoystickAxes>().HandleEvent(sdl_test::Key(SDL_KEYUP, key));
    return used;
  }
  ui::PauseMenu* menu = nullptr;
};

TEST_F(ControlsInGameTest, TheFilesKeysPauseAndABindingMadeInTheMenuIsWrittenBack) {
  // Escape is no longer the pause key; P is.
  EXPECT_FALSE(Press(SDL_SCANCODE_ESCAPE));
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(Press(SDL_SCANCODE_P));
  EXPECT_TRUE(menu->IsOpen());
  // The speed keys work in the menu too.
  EXPECT_TRUE(Press(SDL_SCANCODE_3));
  EXPECT_EQ(engine->System<ph::GameSpeed>().Speed(), 4);

  // Away from the controls page a click's wait for a key is forgotten.
  menu->ClickRow("Walk up");
  EXPECT_FALSE(Press(SDL_SCANCODE_I));
  EXPECT_EQ(menu->RowValue("Walk up"), "W / Up");

  menu->ShowPage(ui::PauseMenu::Page::Controls);
  menu->ClickRow("Walk up");
  EXPECT_EQ(menu->RowValue("Walk up"), "Press a key");
  EXPECT_TRUE(Press(SDL_SCANCODE_I));
  EXPECT_EQ(menu->RowValue("Walk up"), "I");
  EXPECT_NE(ReadText(dataDir / kControlsFileName).find("\"moveUp\": [\"I\"]"), std::string::npos);
  EXPECT_NE(ReadText(dataDir / kControlsFileName).find("\"pause\": [\"P\"]"), std::string::npos);

  // I walks up now, W no more.
  auto& axes = engine->System<ph::JoystickAxes>();
  axes.HandleEvent(sdl_test::Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  EXPECT_EQ(axes.Axes(), glm::vec2(0, 0));
  axes.HandleEvent(sdl_test::Key(SDL_KEYDOWN, SDL_SCANCODE_I));
  EXPECT_EQ(axes.Axes(), glm::vec2(0, 1));
  axes.HandleEvent(sdl_test::Key(SDL_KEYUP, SDL_SCANCODE_I));
  axes.HandleEvent(sdl_test::Key(SDL_KEYUP, SDL_SCANCODE_W));

  // Escape while waiting keeps the key; Reset puts every key back and writes that.
  menu->ClickRow("Walk up");
  EXPECT_TRUE(Press(SDL_SCANCODE_ESCAPE));
  EXPECT_EQ(menu->RowValue("Walk up"), "I");
  menu->ClickRow("All keys");
  EXPECT_EQ(menu->RowValue("Walk up"), "W / Up");
  EXPECT_NE(ReadText(dataDir / kControlsFileName).find("\"pause\": [\"Escape\"]"),
            std::string::npos);
}

// Without a mouse: the walking keys or arrows move the highlight, Enter clicks, Backspace goes
// back; a controller's d-pad, A and B do the same.
TEST_F(ControlsInGameTest, TheMenuWorksWithoutAMouse) {
  auto selected = [&] { return menu->Selected() ? menu->Selected()->Name() : std::string(); };
  ASSERT_TRUE(Press(SDL_SCANCODE_P));
  EXPECT_EQ(selected(), "Resume");
  EXPECT_TRUE(Press(SDL_SCANCODE_S));
  EXPECT_EQ(selected(), "SettingsButton");
  EXPECT_TRUE(Press(SDL_SCANCODE_RETURN));
  EXPECT_EQ(menu->CurrentPage(), ui::PauseMenu::Page::Settings);
  EXPECT_EQ(selected(), "Value");  // the first row's, Sound
  EXPECT_TRUE(Press(SDL_SCANCODE_SPACE));
  EXPECT_EQ(menu->RowValue("Sound"), "Off");
  EXPECT_TRUE(Press(SDL_SCANCODE_BACKSPACE));
  EXPECT_EQ(menu->CurrentPage(), ui::PauseMenu::Page::Main);

  // The controls page stands in two columns: the highlight goes down the left one, then the
  // right one, then to Back.
  menu->ShowPage(ui::PauseMenu::Page::Controls);
  std::vector<std::string> visited;
  for (size_t i = 0; i <= menu->RowCount(ui::PauseMenu::Page::Controls); ++i) {
    ph::Node* at = menu->Selected();
    visited.push_back(at->Name() == "Value" ? at->Parent()->Name().substr(0, 5) : at->Name());
    menu->MoveSelection(1);
  }
  std::vector<std::string> inOrder;
  for (size_t i = 0; i < menu->RowCount(ui::PauseMenu::Page::Controls); ++i)
    inOrder.push_back(("Row" + std::to_string(i) + " ").substr(0, 5));
  inOrder.push_back("Back");
  EXPECT_EQ(visited, inOrder);
  menu->ShowPage(ui::PauseMenu::Page::Main);

  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_UP;  // from the top round to the bottom
  EXPECT_TRUE(HandlePauseKeys(*engine, pad));
  EXPECT_EQ(selected(), "Quit");
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  EXPECT_TRUE(HandlePauseKeys(*engine, pad));
  EXPECT_TRUE(engine->System<QuitRequest>().requested);
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  EXPECT_TRUE(HandlePauseKeys(*engine, pad));
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_FALSE(engine->System<ph::GameSpeed>().IsPaused());
}

// On a volume row the walking keys, the arrows and a d-pad's left and right step the volume;
// on any other row they are not the menu's, and change nothing.
TEST_F(ControlsInGameTest, LeftAndRightStepTheHighlightedVolumeRow) {
  ASSERT_TRUE(Press(SDL_SCANCODE_P));
  menu->ShowPage(ui::PauseMenu::Page::Settings);
  EXPECT_FALSE(Press(SDL_SCANCODE_D)) << "Sound does not step";
  EXPECT_FALSE(Press(SDL_SCANCODE_RIGHT));
  EXPECT_EQ(menu->RowValue("Sound"), "On");
  while (menu->Selected()->Parent()->Name().find("Effects volume") == std::string::npos)
    ASSERT_TRUE(Press(SDL_SCANCODE_DOWN));
  EXPECT_TRUE(Press(SDL_SCANCODE_A));
  EXPECT_TRUE(Press(SDL_SCANCODE_LEFT));
  EXPECT_EQ(menu->RowValue("Effects volume"), "80 %");
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  EXPECT_TRUE(HandlePauseKeys(*engine, pad));
  EXPECT_EQ(menu->RowValue("Effects volume"), "70 %");
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  EXPECT_TRUE(HandlePauseKeys(*engine, pad));
  EXPECT_TRUE(Press(SDL_SCANCODE_RIGHT));
  EXPECT_EQ(menu->RowValue("Effects volume"), "90 %");
  EXPECT_FLOAT_EQ(ph::OpenPrefsStore(dataDir)->GetFloat("AudioDefaultVolume", -1), 0.9f);
  EXPECT_EQ(menu->RowValue("Master volume"), "100 %");
}

// A player walking with W who presses the pause key still holds W: its key repeats keep
// coming while the menu is open. They leave the highlight where it stands (they ran it round
// the page); a fresh press moves it, and the held key still walks once the game resumes.
TEST_F(ControlsInGameTest, AWalkingKeyHeldIntoTheMenuLeavesTheHighlightAlone) {
  auto& axes = engine->System<ph::JoystickAxes>();
  auto selected = [&] { return menu->Selected() ? menu->Selected()->Name() : std::string(); };
  const SDL_Event walk = sdl_test::Key(SDL_KEYDOWN, SDL_SCANCODE_W);
  axes.HandleEvent(walk);
  HandlePauseKeys(*engine, walk);
  ASSERT_TRUE(Press(SDL_SCANCODE_P));
  ASSERT_EQ(selected(), "Resume");
  SDL_Event repeat = walk;
  repeat.key.repeat = 1;
  for (int i = 0; i < 5; ++i) {
    axes.HandleEvent(repeat);
    HandlePauseKeys(*engine, repeat);
  }
  EXPECT_EQ(selected(), "Resume");
  EXPECT_EQ(axes.Axes(), glm::vec2(0, 1));
  EXPECT_TRUE(Press(SDL_SCANCODE_S));
  EXPECT_EQ(selected(), "SettingsButton");
  axes.HandleEvent(sdl_test::Key(SDL_KEYUP, SDL_SCANCODE_W));
}

}  // namespace
}  // namespace app
