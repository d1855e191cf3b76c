#include "ui/pause_menu.h"

#include <gtest/gtest.h>

#include "framework/audio/audio_settings_manager.h"
#include "platform/core/game_speed.h"
#include "platform/core/node.h"
#include "platform/core/routine.h"
#include "platform/render/render_system.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_system.h"
#include "ui/accessibility_rows.h"
#include "ui/accessibility_settings.h"
#include "ui/pause_menu_builder.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

// Counts the seconds of a timer that waits on the game clock.
class Timer : public ph::Component {
 public:
  int ticks = 0;

 protected:
  void Start() override { StartRoutine(Tick()); }

 private:
  ph::Routine Tick() {
    while (true) {
      co_await ph::WaitSeconds(1.0);
      ++ticks;
    }
  }
};

class PauseMenuTest : public uitest::UiTestFixture {
 protected:
  void SetUp() override {
    UiTestFixture::SetUp();
    menu = &BuildPauseMenu(*engine);
    Step(1);
  }
  // A press and release in the middle of the named element (or of the named part of it), as a
  // player would click it.
  void Click(const std::string& name, const std::string& part = "") {
    ph::Node* node = menu->GetNode().FindChild(name);
    if (node && !part.empty()) node = node->FindChild(part);
    ASSERT_NE(node, nullptr) << name;
    const ph::Rect r = node->GetComponent<ph::ui::RectTransform>()->ScreenRect();
    const glm::vec2 p = r.Centre();
    auto& input = engine->System<ph::ui::UiInput>();
    input.PointerDown(p);
    input.PointerUp(p);
  }
  bool Shown(const std::string& name) {
    ph::Node* node = menu->GetNode().FindChild(name);
    return node && node->ActiveInHierarchy();
  }

  PauseMenu* menu = nullptr;
};

// The game clock, its timers and tweens stand still while the menu is open; the real clock
// goes on; Resume carries on from where they stood.
TEST_F(PauseMenuTest, OpenMenuStopsTheGameClockAndResumeCarriesOn) {
  ph::Node& walker = engine->CreateNode("Walker");
  Timer& timer = walker.AddComponent<Timer>();
  ph::MoveTo(walker, {10, 0, 0}, 10.0f).SetEase(ph::Ease::Linear);
  Step(90);  // 1.5 s
  ASSERT_EQ(timer.ticks, 1);
  const float x = walker.Position().x;
  const double gameTime = engine->GetClock().time;
  const double realTime = engine->GetClock().unscaledTime;

  menu->Open();
  Step(600);  // ten seconds in the menu
  EXPECT_TRUE(Shown("Resume"));
  EXPECT_EQ(timer.ticks, 1);
  EXPECT_FLOAT_EQ(walker.Position().x, x);
  // The frame that opened it had already begun on the running clock.
  EXPECT_NEAR(engine->GetClock().time, gameTime, 1e-9);
  EXPECT_NEAR(engine->GetClock().unscaledTime, realTime + 10.0, 1e-6);

  Click("Resume");
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_FALSE(Shown("Resume"));
  Step(31);  // the half second the timer still had, and the frame the click fell in
  EXPECT_EQ(timer.ticks, 2);
  EXPECT_NEAR(walker.Position().x, x + 0.5f, 0.02f);
}

// While it is open the menu takes every press, so nothing of the HUD or the park is touched
// behind it; closed, it leaves the screen to them but for the speed readout.
TEST_F(PauseMenuTest, OpenMenuTakesEveryPress) {
  auto& input = engine->System<ph::ui::UiInput>();
  const glm::vec2 corner{20, 20};
  EXPECT_FALSE(input.IsPointerOverUi(corner));
  menu->Open();
  EXPECT_TRUE(input.IsPointerOverUi(corner));
  menu->Close();
  EXPECT_FALSE(input.IsPointerOverUi(corner));
}

TEST_F(PauseMenuTest, PagesAndQuit) {
  menu->Open();
  Click("SettingsButton");
  EXPECT_EQ(menu->CurrentPage(), PauseMenu::Page::Settings);
  EXPECT_TRUE(Shown("SettingsPage"));
  EXPECT_FALSE(Shown("MainPage"));
  Click("Back");
  EXPECT_EQ(menu->CurrentPage(), PauseMenu::Page::Main);
  int quits = 0;
  auto sub = menu->OnQuit().Subscribe([&] { ++quits; });
  Click("Quit");
  EXPECT_EQ(quits, 1);
  // Opening again starts on the main page.
  menu->ShowPage(PauseMenu::Page::Settings);
  menu->Close();
  menu->Open();
  EXPECT_EQ(menu->CurrentPage(), PauseMenu::Page::Main);
}

// The built-in rows change what they say through a click on their value button, and a row
// added later (as other settings do) is clickable at once.
TEST_F(PauseMenuTest, SettingsRowsShowAndChangeTheirSetting) {
  menu->Open();
  Click("SettingsButton");
  auto& speed = engine->System<ph::GameSpeed>();
  EXPECT_EQ(menu->RowValue("Game speed"), "x1");
  for (const char* expected : {"x2", "x4", "x1"}) {
    Click("Row2 Game speed", "Value");
    EXPECT_EQ(menu->RowValue("Game speed"), expected);
  }
  Click("Row2 Game speed", "Value");
  EXPECT_EQ(speed.Speed(), 2);
  // Still paused: the speed applies once the game goes on.
  EXPECT_EQ(engine->GetClock().timeScale, 0.0f);
  menu->Close();
  EXPECT_EQ(engine->GetClock().timeScale, 2.0f);
  menu->Open();
  Click("SettingsButton");

  EXPECT_EQ(menu->RowValue("Sound"), "On");
  Click("Row0 Sound", "Value");
  EXPECT_EQ(menu->RowValue("Sound"), "Off");
  EXPECT_TRUE(basalt::AudioSettingsManager::Instance().Settings().Mute());
  EXPECT_EQ(StoredInt("AudioMasterMuted"), 1);

  int level = 0;
  menu->AddSettingsRow({"Detail", [&] { return std::to_string(level); }, [&] { ++level; }});
  EXPECT_EQ(menu->RowCount(PauseMenu::Page::Settings), 4u);
  Click("Row3 Detail", "Value");
  EXPECT_EQ(level, 1);
  ph::Node* value = menu->GetNode().FindChild("Row3 Detail")->FindChild("Caption");
  EXPECT_EQ(value->GetComponent<ph::ui::Text>()->GetText(), "1");
}

// The wide Controls page keeps clear of the "Paused" in the top-right corner on every screen
// shape and UI size, inside the screen; where there is room above it (4:3), it stays centred.
TEST_F(PauseMenuTest, TheWideControlsPageKeepsClearOfTheCornerReadout) {
  AddAccessibilityRows(*menu, *engine);
  for (int i = 0; i < 16; ++i)
    menu->AddRow(PauseMenu::Page::Controls,
                 {"Second upgrade " + std::to_string(i), [] { return "2 / Keypad 2"; }, [] {}});
  menu->Open();
  menu->ShowPage(PauseMenu::Page::Controls);
  auto& render = engine->System<ph::RenderSystem>();
  const ph::Node& root = menu->GetNode();
  const auto* readout = root.FindChild("GameSpeed")->GetComponent<ph::ui::Text>();
  const auto* panel = root.FindChild("Panel")->GetComponent<ph::ui::RectTransform>();
  const auto* menuCanvas = root.GetComponent<ph::ui::Canvas>();
  struct Case {
    glm::vec2 screen;
    int scalePercent;
    bool centred;
  };
  for (const Case& c : {Case{{1280, 720}, 100, false}, Case{{1280, 720}, 200, false},
                        Case{{1920, 1080}, 150, false}, Case{{1280, 800}, 100, false},
                        Case{{800, 600}, 100, true}}) {
    SCOPED_TRACE(testing::Message()
                 << c.screen.x << "x" << c.screen.y << " at " << c.scalePercent << " %");
    render.SetHeadlessScreenSize(c.screen);
    AccessibilitySettings::Of(*engine).SetScalePercent(c.scalePercent);
    Step(2);
    engine->System<ph::ui::UiSystem>().UpdateLayout();  // as a drawn frame does
    ASSERT_EQ(readout->GetText(), "Paused");
    const float textWidth = readout->PreferredSize().x * menuCanvas->ScaleFactor();
    ASSERT_GT(textWidth, 50.0f);
    const ph::Rect t = readout->GetNode().GetComponent<ph::ui::RectTransform>()->ScreenRect();
    const ph::Rect p = panel->ScreenRect();
    const bool apart =
        p.x + p.width < t.x + t.width - textWidth || p.y + p.height < t.y || t.y + t.height < p.y;
    EXPECT_TRUE(apart) << "panel " << p.x << ".." << p.x + p.width << ", " << p.y << ".."
                       << p.y + p.height << "; text from " << t.x + t.width - textWidth << ", "
                       << t.y << ".." << t.y + t.height;
    EXPECT_GE(p.x, -0.5f);
    EXPECT_LE(p.x + p.width, c.screen.x + 0.5f);
    if (c.centred) EXPECT_NEAR(p.x + p.width * 0.5f, c.screen.x * 0.5f, 0.5f);
  }
}

}  // namespace
}  // namespace ui
