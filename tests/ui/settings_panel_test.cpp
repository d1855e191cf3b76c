#include "ui/settings_panel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/audio/audio_settings_manager.h"
#include "framework/vibro/vibro_manager.h"
#include "platform/core/node.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_input.h"
#include "ui/image_sprite_toggle.h"
#include "ui/settings_bar_builder.h"
#include "ui/sound_toggle_button.h"
#include "ui/taptic_toggle_button.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

class SettingsPanelTest : public uitest::UiTestFixture {
 protected:
  void Build() {
    panel = &BuildSettingsBar(canvas->GetNode());
    Step(1);
    Measure();
  }
  void Click(glm::vec2 p) {
    auto& input = engine->System<ph::ui::UiInput>();
    input.PointerDown(p);
    input.PointerUp(p);
  }
  // Where a player would press them: the middle of their unfolded places on screen.
  glm::vec2 Centre(const ph::Component& c) {
    const ph::Rect r = c.GetNode().GetComponent<ph::ui::RectTransform>()->ScreenRect();
    return r.Centre();
  }
  void Measure() {
    const glm::vec3 folded = Bar().LocalScale();
    Bar().SetLocalScale({1, 1, 1});
    Bar().GetComponent<ph::ui::HorizontalLayoutGroup>()->ApplyLayout();
    kGear = Centre(*Gear().GetComponent<ph::ui::Image>());
    kSound = Centre(Sound());
    kVibration = Centre(Taptic());
    Bar().SetLocalScale(folded);
  }
  int MediumImpacts() const {
    return static_cast<int>(
        std::count(haptics->Calls().begin(), haptics->Calls().end(), ph::HapticKind::MediumImpact));
  }
  glm::vec2 kGear, kSound, kVibration;

  ph::Node& Bar() { return *panel->GetNode().FindChild("SettingsBar"); }
  ph::Node& Gear() { return *panel->GetNode().FindChild("SettingsButton"); }
  ph::ui::CanvasGroup& Group() { return *Bar().GetComponent<ph::ui::CanvasGroup>(); }
  SoundToggleButton& Sound() { return *engine->FindComponent<SoundToggleButton>(true); }
  TapticToggleButton& Taptic() { return *engine->FindComponent<TapticToggleButton>(true); }
  static const ph::ui::SpritePtr& Shown(const ph::Component& c) {
    return c.GetNode().GetComponent<ph::ui::Image>()->GetSprite();
  }
  bool Muted() const { return basalt::AudioSettingsManager::Instance().Settings().Mute(); }

  // A second run of the game on the same save: a new engine over the same preference file.
  void Restart() {
    engine.reset();
    engine = std::make_unique<ph::Engine>();
    basalt::PrefsBackend::Set(ph::OpenPrefsStore(dataDir));
    basalt::BasaltSettings settings;
    settings.json.client = basalt::LibraryJsonClient::kTemplateName;
    settings.vibro.client = basalt::FerroxVibroClient::kTemplateName;
    basalt::BasaltSettings::Use(std::move(settings));
    basalt::RegisterJsonClientTemplates(*engine);
    basalt::RegisterVibroClientTemplates(*engine);
    auto backend = std::make_unique<ph::RecordingHapticsBackend>();
    haptics = backend.get();
    engine->System<ph::Haptics>().SetBackend(std::move(backend));
    engine->System<ph::RenderSystem>().SetHeadlessScreenSize({1280, 720});
    engine->CreateNode("MainCamera").AddComponent<ph::Camera>();
    canvas = &ph::ui::Canvas::Create(*engine, "HUD");
    Build();
  }

  SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, TheGearUnfoldsTheBarAndFoldsItAgain) {
  Build();
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(Bar().LocalScale().x, 0);
  // Folded, the toggles take no presses: a click where the sound toggle will be reaches nothing.
  Click(kSound);
  EXPECT_FALSE(Muted());

  Click(kGear);
  EXPECT_TRUE(panel->IsOpen());
  Step(3);
  EXPECT_GT(Bar().LocalScale().x, 0);
  EXPECT_LT(Bar().LocalScale().x, 1);
  EXPECT_FALSE(Group().Interactable());  // no presses while it moves
  Run(0.3);
  EXPECT_FLOAT_EQ(Bar().LocalScale().x, 1);
  EXPECT_TRUE(Group().Interactable());
  // The gear has turned a quarter; its shadow still falls right and down on screen.
  // Turned a quarter clockwise, the shadow's distance is (3, -5) turned a quarter back.
  EXPECT_NEAR(Gear().LocalEulerAngles().z, 270, 0.5f);
  const glm::vec2 d = Gear().GetComponent<ph::ui::ShadowEffect>()->EffectDistance();
  EXPECT_NEAR(d.x, 5, 0.05f);
  EXPECT_NEAR(d.y, 3, 0.05f);

  Click(kGear);
  EXPECT_FALSE(panel->IsOpen());
  Run(0.3);
  EXPECT_FLOAT_EQ(Bar().LocalScale().x, 0);
  EXPECT_NEAR(Gear().LocalEulerAngles().z, 0, 0.5f);

  // Two presses within a fold's time: the last one wins, and presses work again at the end.
  panel->OpenClosePanel();
  Step(5);
  panel->OpenClosePanel();
  Run(0.4);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FLOAT_EQ(Bar().LocalScale().x, 0);
  EXPECT_TRUE(Group().Interactable());
}

TEST_F(SettingsPanelTest, TheTogglesSwitchAndStoreSoundAndVibrationAndARestartKeepsThem) {
  Build();
  EXPECT_FALSE(Sound().GetToggle()->IsOn());
  EXPECT_TRUE(Taptic().GetToggle()->IsOn());
  EXPECT_EQ(Shown(Sound()), ph::ui::Icons::Get("speaker_on"));
  Click(kGear);
  Run(0.3);

  Click(kSound);
  EXPECT_TRUE(Muted());
  EXPECT_TRUE(Sound().GetToggle()->IsOn());
  EXPECT_EQ(StoredInt("AudioMasterMuted"), 1);
  // The icon fades out, swaps, and fades back in.
  Run(0.1);
  EXPECT_LT(Sound().GetNode().GetComponent<ph::ui::Image>()->Alpha(), 1);
  Run(0.3);
  EXPECT_EQ(Shown(Sound()), ph::ui::Icons::Get("speaker_off"));
  EXPECT_FLOAT_EQ(Sound().GetNode().GetComponent<ph::ui::Image>()->Alpha(), 1);

  // Switching vibration off gives no confirmation; on again, one medium impact.
  Click(kVibration);
  EXPECT_FALSE(basalt::VibroManager::Instance().Enabled());
  EXPECT_EQ(StoredInt("VibroEnabled"), 0);
  EXPECT_EQ(MediumImpacts(), 0);
  Click(kVibration);
  EXPECT_EQ(StoredInt("VibroEnabled"), 1);
  EXPECT_EQ(MediumImpacts(), 1);
  Click(kVibration);
  Run(0.4);
  EXPECT_EQ(Shown(Taptic()), ph::ui::Icons::Get("vibration_off"));

  Restart();
  EXPECT_TRUE(Muted());
  EXPECT_FALSE(basalt::VibroManager::Instance().Enabled());
  EXPECT_TRUE(Sound().GetToggle()->IsOn());
  EXPECT_FALSE(Taptic().GetToggle()->IsOn());
  Run(0.4);
  EXPECT_EQ(Shown(Sound()), ph::ui::Icons::Get("speaker_off"));
  EXPECT_EQ(Shown(Taptic()), ph::ui::Icons::Get("vibration_off"));
  EXPECT_FALSE(panel->IsOpen());  // the bar starts folded in every run

  // A run that starts muted: one press unmutes everything and stores it.
  Click(kGear);
  Run(0.3);
  Click(kSound);
  EXPECT_FALSE(Muted());
  EXPECT_EQ(StoredInt("AudioMasterMuted"), 0);
  Run(0.4);
  EXPECT_EQ(Shown(Sound()), ph::ui::Icons::Get("speaker_on"));
}

}  // namespace
}  // namespace ui
