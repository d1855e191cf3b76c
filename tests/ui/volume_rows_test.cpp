#include "ui/volume_rows.h"

#include <gtest/gtest.h>

#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "platform/core/node.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "ui/pause_menu.h"
#include "ui/pause_menu_builder.h"
#include "ui/volume_settings.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

class VolumeRowsTest : public uitest::UiTestFixture {
 protected:
  void SetUp() override {
    UiTestFixture::SetUp();
    menu = &BuildPauseMenu(*engine);
    AddVolumeRows(*menu);
    Step(1);
    menu->Open();
    menu->ShowPage(PauseMenu::Page::Settings);
  }
  // A press and release in the middle of a part ("Less", "Value", "More") of the row `label`.
  void Click(const std::string& label, const std::string& part) {
    ph::Node* row = nullptr;
    for (size_t i = 0; !row && i < 10; ++i)
      row = menu->GetNode().FindChild("Row" + std::to_string(i) + " " + label);
    ASSERT_NE(row, nullptr) << label;
    ph::Node* node = row->FindChild(part);
    ASSERT_NE(node, nullptr) << part;
    const ph::Rect r = node->GetComponent<ph::ui::RectTransform>()->ScreenRect();
    const glm::vec2 p = r.Centre();
    auto& input = engine->System<ph::ui::UiInput>();
    input.PointerDown(p);
    input.PointerUp(p);
  }
  float StoredFloat(const std::string& key) const {
    return ph::OpenPrefsStore(dataDir)->GetFloat(key, -1.0f);
  }

  static const basalt::IAudioSettingsLayer& Master() {
    return basalt::AudioSettingsManager::Instance().Settings();
  }
  static const basalt::IAudioSettingsLayer& Music() {
    return basalt::AudioGroupManager::Instance().MusicGroup()->Settings();
  }
  static const basalt::IAudioSettingsLayer& Effects() {
    return basalt::AudioGroupManager::Instance().DefaultGroup()->Settings();
  }

  PauseMenu* menu = nullptr;
};

// "-" and "+" step a tenth within 0..100 %, a click on the value steps up and stops at 100 %
// (it never drops the sound); each row changes its own layer alone, and the save holds it at once.
TEST_F(VolumeRowsTest, ThePointerStepsEachVolumeAndTheSaveHoldsIt) {
  EXPECT_EQ(menu->RowValue("Master volume"), "100 %");
  Click("Master volume", "Less");
  EXPECT_EQ(menu->RowValue("Master volume"), "90 %");
  EXPECT_FLOAT_EQ(Master().Volume(), 0.9f);
  EXPECT_FLOAT_EQ(StoredFloat("AudioMasterVolume"), 0.9f);
  EXPECT_FLOAT_EQ(Music().Volume(), 1.0f);
  EXPECT_FLOAT_EQ(Effects().Volume(), 1.0f);
  Click("Master volume", "More");
  Click("Master volume", "More");
  EXPECT_EQ(menu->RowValue("Master volume"), "100 %") << "no further than full";
  EXPECT_FLOAT_EQ(StoredFloat("AudioMasterVolume"), 1.0f);

  for (int i = 0; i < 12; ++i) Click("Music volume", "Less");
  EXPECT_EQ(menu->RowValue("Music volume"), "0 %") << "no further than silent";
  EXPECT_FLOAT_EQ(Music().Volume(), 0.0f);
  EXPECT_FLOAT_EQ(StoredFloat("AudioMusicVolume"), 0.0f);
  EXPECT_FLOAT_EQ(Master().Volume(), 1.0f);

  for (const char* row : {"Master volume", "Effects volume"}) {
    Click(row, "Value");
    EXPECT_EQ(menu->RowValue(row), "100 %") << row << " stays full";
  }
  EXPECT_FLOAT_EQ(Effects().Volume(), 1.0f);
  Click("Music volume", "Value");
  EXPECT_EQ(menu->RowValue("Music volume"), "10 %");
  EXPECT_FLOAT_EQ(Music().Volume(), 0.1f);
  EXPECT_FLOAT_EQ(StoredFloat("AudioMusicVolume"), 0.1f);
}

// Up and down stop on the values alone ("-" and "+" are the pointer's); left and right step the
// highlighted row, and do nothing on a row that does not step.
TEST_F(VolumeRowsTest, TheKeysStepTheHighlightedRowAndSkipItsButtons) {
  // Sound, Vibration, Game speed, the three volumes, Back.
  const size_t stops = menu->RowCount(PauseMenu::Page::Settings) + 1;
  ASSERT_EQ(stops, 7u);
  std::vector<std::string> visited;
  for (size_t i = 0; i < stops; ++i) {
    visited.push_back(menu->Selected()->Parent()->Name());
    menu->MoveSelection(1);
  }
  EXPECT_EQ(visited.front(), "Row0 Sound");
  EXPECT_EQ(visited[5], "Row5 Effects volume");
  EXPECT_EQ(visited.back(), "SettingsPage");
  EXPECT_EQ(menu->Selected()->Parent()->Name(), "Row0 Sound") << "round again after Back";

  EXPECT_FALSE(menu->StepSelected(1));
  EXPECT_EQ(menu->RowValue("Sound"), "On");
  menu->MoveSelection(4);
  ASSERT_EQ(menu->Selected()->Parent()->Name(), "Row4 Music volume");
  EXPECT_TRUE(menu->StepSelected(-1));
  EXPECT_TRUE(menu->StepSelected(-1));
  EXPECT_EQ(menu->RowValue("Music volume"), "80 %");
  EXPECT_FLOAT_EQ(StoredFloat("AudioMusicVolume"), 0.8f);
  EXPECT_TRUE(menu->StepSelected(1));
  EXPECT_FLOAT_EQ(Music().Volume(), 0.9f);
}

// A volume between two tenths (a replay's, an edited save's) shows as it stands, and a step
// goes to the tenth on its side; values beyond 0..1 are taken as the nearest end.
TEST_F(VolumeRowsTest, AVolumeOffTheTenthsStepsToTheTenthOnItsSide) {
  struct Case {
    float from;
    int step;
    float to;
  };
  for (const Case c : {Case{0.73f, 1, 0.8f}, Case{0.73f, -1, 0.7f}, Case{0.04f, -1, 0.0f},
                       Case{0.96f, 1, 1.0f}, Case{0.7f, 1, 0.8f}, Case{0.7f, -1, 0.6f}}) {
    SCOPED_TRACE(testing::Message() << c.from << " by " << c.step);
    SetVolume(VolumeChannel::Effects, c.from);
    EXPECT_EQ(menu->RowValue("Effects volume"),
              std::to_string(static_cast<int>(c.from * 100 + 0.5f)) + " %");
    StepVolume(VolumeChannel::Effects, c.step);
    EXPECT_FLOAT_EQ(Effects().Volume(), c.to);
  }
  SetVolume(VolumeChannel::Master, 7.0f);
  EXPECT_FLOAT_EQ(Master().Volume(), 1.0f);
  SetVolume(VolumeChannel::Master, -2.0f);
  EXPECT_FLOAT_EQ(Master().Volume(), 0.0f);
}

}  // namespace
}  // namespace ui
