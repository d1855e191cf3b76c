// The settings bar in the real window: a press on the gear unfolds it, a press on the sound
// toggle mutes the game, and the picture shows the bar open with the muted icon. The picture
// is kept when PARKHAND_KEEP_SHOTS names a folder.

#include <gtest/gtest.h>

#include <string>

#include "game_runs.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/image.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "ui/settings_panel.h"
#include "ui/sound_toggle_button.h"

namespace {

using namespace app_test;

// Lives in the persistent scene: once the HUD is up, presses the gear, then (the bar open)
// the sound toggle, as a player's pointer would.
class SettingsPresser : public ph::Component {
 protected:
  void Update() override {
    auto* panel = GetEngine().FindComponent<ui::SettingsPanel>();
    auto* sound = GetEngine().FindComponent<ui::SoundToggleButton>();
    if (!panel || !sound || !sound->HasStarted()) return;
    _time += GetEngine().GetClock().deltaTime;
    if (_step == 0 && _time > 0.5) {
      Press(*panel->GetNode().FindChild("SettingsButton"));
      ++_step;
    } else if (_step == 1 && _time > 1.2) {
      Press(sound->GetNode());
      ++_step;
    }
  }

 private:
  void Press(ph::Node& node) {
    const ph::Rect r = node.GetComponent<ph::ui::RectTransform>()->ScreenRect();
    const glm::vec2 p = r.Centre();
    auto& input = GetEngine().System<ph::ui::UiInput>();
    input.PointerDown(p);
    input.PointerUp(p);
  }
  double _time = 0;
  int _step = 0;
};

TEST(SettingsBarWindowTest, TheGearOpensTheBarAndTheSoundToggleMutesTheGame) {
  const fs::path dir = TempDir("settings-bar");
  app::Options o = GameOptions(dir / "save");
  o.simSeconds = 2.5;
  o.seed = 3;
  o.screenshot = ShotPath(dir, "settings_bar_open");
  app::GameApp game(o);
  game.SetBootHook(
      [&](ph::Engine& engine) { AddPersistent<SettingsPresser>(engine, "SettingsPresser"); });
  ASSERT_EQ(game.Run(), 0);
  auto* panel = game.GetEngine().FindComponent<ui::SettingsPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(ph::OpenPrefsStore(o.dataDir)->GetInt("AudioMasterMuted", -1), 1);
  EXPECT_TRUE(ph::ReadPng(o.screenshot)) << o.screenshot;
  fs::remove_all(dir);
}

}  // namespace
