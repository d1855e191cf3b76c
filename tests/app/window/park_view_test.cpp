// The park in the real window with the camera drawn back: the world must not end in view.
// Where the ground stops, the camera's background (the sky colour) shows through below the
// horizon. The distance fog takes that colour too, but only far off, at the top of the
// picture: so below a given row no pixel may be the sky's. Every ride is bought, so all of
// them stand. The piles' amounts that show stand by their piles however crowded the view. The
// pictures are kept when PARKHAND_KEEP_SHOTS names a folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game_runs.h"
#include "park/i_camera_controller.h"
#include "park/i_player.h"
#include "park/level_manager.h"
#include "park/money_keeper.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/above_target_display.h"

namespace {

using namespace app_test;

// Keeps the player at one spot and the camera at one zoom, once the game scene is up.
class Overlook : public ph::Component {
 public:
  glm::vec3 at{0};
  float zoom = 1;

 protected:
  void Update() override {
    park::LevelManager* hub = park::LevelManager::Instance();
    if (!hub || !hub->Player() || !hub->CameraController()) return;
    hub->Player()->GetNode().SetPosition(at);
    hub->CameraController()->SetZoom(zoom);
  }
};

struct View {
  const char* name;
  const char* level;
  glm::vec3 at;
  float zoom;
  float clearBelow;  // the share of the picture's height, from the top, after which no sky shows
  bool worldEndsInView;
};

class ParkViewTest : public ::testing::TestWithParam<View> {};

TEST_P(ParkViewTest, DrawnBackTheWorldDoesNotEndInView) {
  const View view = GetParam();
  const fs::path dir = TempDir(std::string("view-") + view.name);
  SeedBought(dir / "save", {"BusStopZone", "TicketWindowsZone", "SpinnerZone", "SwingBoatZone",
                            "TrackRideZone", "SkySpinnerZone", "GrandSwingZone", "HillTrackZone"});
  app::Options o = GameOptions(dir / "save");
  o.level = o.assetsDir / "levels" / (std::string(view.level) + ".json");
  o.simSeconds = 6;
  o.seed = 3;
  o.screenshot = ShotPath(dir, view.name);
  glm::vec4 sky{0};
  {
    app::GameApp game(o);
    game.SetBootHook([&](ph::Engine& engine) {
      auto& overlook = AddPersistent<Overlook>(engine, "Overlook");
      overlook.at = view.at;
      overlook.zoom = view.zoom;
    });
    ASSERT_EQ(game.Run(), 0);
    auto* camera = game.GetEngine().FindComponent<ph::Camera>();
    ASSERT_NE(camera, nullptr);
    sky = camera->BackgroundColor() * 255.0f;
    // How far (canvas units) each shown amount's middle stands from its pile's point. In the
    // whole park's crowd one stood 380 away, past the hedge.
    int amountsShown = 0;
    float farthest = 0;
    for (const auto* label : game.GetEngine().FindComponents<ui::AboveTargetDisplay>()) {
      const ph::Node* pile = label->Target();
      if (!pile || !pile->GetComponent<park::MoneyKeeper>() || !label->IsShown() ||
          !label->OnScreen() || label->CrowdedOut())
        continue;
      const ph::ui::RectTransform& rect = *label->Rect();
      const glm::vec3 v = camera->WorldToViewportPoint(pile->Position() + label->Offset());
      const glm::vec2 point = glm::vec2(v) * rect.GetCanvas()->Size();
      const ph::Rect r = rect.LocalRect();
      const glm::vec2 middle =
          ph::ui::Apply(rect.LocalToCanvas(), glm::vec2(r.x + r.width / 2, r.y + r.height / 2));
      farthest = std::max(farthest, glm::length(middle - point));
      ++amountsShown;
    }
    std::printf("%s: %d piles' amounts shown, the farthest %.0f from its pile\n", view.name,
                amountsShown, farthest);
    EXPECT_GT(amountsShown, 0);
    EXPECT_LT(farthest, 200.0f);
  }
  const auto image = ph::ReadPng(o.screenshot);
  ASSERT_TRUE(image) << o.screenshot;
  int skyPixels = 0;
  int hazyPixels = 0;  // anywhere, most of the way into the fog
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const float toSky = glm::length(glm::vec3(glm::vec4(image->Pixel(x, y))) - glm::vec3(sky));
      if (toSky < 6.0f && y >= static_cast<int>(view.clearBelow * image->height)) ++skyPixels;
      if (toSky < 60.0f) ++hazyPixels;
    }
  std::printf("%s: %.4f of the pixels sky-coloured below %.0f%%, %.4f hazy\n", view.name,
              double(skyPixels) / (image->width * image->height), view.clearBelow * 100,
              double(hazyPixels) / (image->width * image->height));
  // A stray pixel of a window or a sign may come close to the sky; an edge of the world is
  // thousands of them.
  const int pixels = image->width * image->height;
  if (view.worldEndsInView) {
    EXPECT_GT(skyPixels, pixels / 100);  // the check does see an edge
  } else {
    EXPECT_LT(skyPixels, pixels / 2000);
    // The fog moves out as the camera draws back: the park stays clear of it. (With the fog
    // where it stands at zoom 1, well over half of the whole-park view was haze.)
    EXPECT_LT(hazyPixels, pixels / 10);
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ParkViewTest,
    ::testing::Values(
        // As far back as a zoom zone draws the camera, at the park's far corners: nothing
        // there is far enough for the fog, so the sky's colour may show nowhere.
        View{"park_north_east", "park", {15, 0, 56}, 2.0f, 0.0f, false},
        View{"park_south_west", "park", {-15, 0, -15}, 2.0f, 0.0f, false},
        // The whole park at once, further back than play ever goes.
        View{"park_whole", "park", {0, 0, 14}, 3.6f, 0.4f, false},
        // The small park has no backdrop: there the check finds the ground's end.
        View{"slice_corner", "slice", {15, 0, 15}, 2.0f, 0.0f, true},
        View{"slice_whole", "slice", {0, 0, 0}, 3.6f, 0.4f, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
