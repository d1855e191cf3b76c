#include "app/click_to_walk.h"

#include <gtest/gtest.h>

#include "app/replay.h"
#include "game_runs.h"
#include "platform/core/node.h"
#include "platform/input/joystick_axes.h"
#include "platform/render/camera.h"
#include "player/player.h"
#include "sdl_events.h"

namespace {

using namespace app_test;
using namespace sdl_test;

glm::vec3 PlayerAt(ph::Engine& engine) {
  return engine.FindComponent<player::Player>()->GetNode().Position();
}

// Where a click lands to mean the ground `offset` from the player: the window point (y down)
// over it.
SDL_Event ClickOver(ph::Engine& engine, glm::vec3 offset, Uint32 type) {
  const glm::vec3 s = ph::Camera::Main()->WorldToScreenPoint(PlayerAt(engine) + offset);
  return Mouse(type, static_cast<int>(s.x), static_cast<int>(720 - s.y));
}

struct Walk {
  glm::vec3 start{0.0f};
  std::optional<glm::vec3> target;  // where the first click sent him
  glm::vec3 arrived{0.0f};          // where he stood before the second click
  glm::vec3 end{0.0f};
  glm::vec3 endTarget{0.0f};
  bool cancelled = false;  // the second walk ended when a key was pressed
  bool markedWhileWalking = false, markedOnArrival = true;
};

// A click 4 units to the right of the player: he walks there and stops. A second click
// 4 units ahead, then the D key a quarter second later: the walk ends there and the key
// steers.
TEST(ClickToWalkTest, AClickOnTheGroundWalksThereAndAKeyTakesOver) {
  const fs::path dir = TempDir("click-walk"), replayed = TempDir("click-walk-rep");
  const fs::path recording = dir.string() + ".json";
  app::Options o = HeadlessOptions(dir);
  o.frames = 600;
  o.seed = 3;
  o.record = recording;
  Walk walk;
  std::unique_ptr<app::ClickToWalk> walker;
  app::GameApp game(o);
  game.SetBootHook([&](ph::Engine& engine) {
    walker = std::make_unique<app::ClickToWalk>(engine, nullptr);
    engine.AddHook(ph::FramePhase::Input, [&engine, &walk, &walker] {
      auto& axes = engine.System<ph::JoystickAxes>();
      const uint64_t frame = engine.GetClock().frameCount;
      // Fed before the walker's hook looks for taps, as window events are.
      if (frame == 30) {
        walk.start = PlayerAt(engine);
        axes.HandleEvent(ClickOver(engine, {4, 0, 0}, SDL_MOUSEBUTTONDOWN));
        axes.HandleEvent(ClickOver(engine, {4, 0, 0}, SDL_MOUSEBUTTONUP));
      }
      if (frame == 32) {
        walk.target = walker->Target();
        walk.markedWhileWalking = walker->Marker() && walker->Marker()->ActiveSelf();
      }
      if (frame == 300) {
        walk.arrived = PlayerAt(engine);
        walk.markedOnArrival = walker->Marker()->ActiveSelf();
        axes.HandleEvent(ClickOver(engine, {0, 0, 4}, SDL_MOUSEBUTTONDOWN));
        axes.HandleEvent(ClickOver(engine, {0, 0, 4}, SDL_MOUSEBUTTONUP));
      }
      if (frame == 315) axes.HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
      if (frame == 316) walk.cancelled = !walker->Target();
      if (frame == 330) axes.HandleEvent(Key(SDL_KEYUP, SDL_SCANCODE_D));
    });
  });
  ASSERT_EQ(game.Run(), 0);
  ph::Engine& engine = game.GetEngine();
  walk.end = PlayerAt(engine);

  ASSERT_TRUE(walk.target);
  // About 4 to the right of where he stood (the click aims at the ground under his middle).
  EXPECT_NEAR(walk.target->x - walk.start.x, 4.0f, 0.5f);
  EXPECT_NEAR(walk.target->z - walk.start.z, 0.0f, 1.5f);
  EXPECT_LE(glm::distance(glm::vec2(walk.arrived.x, walk.arrived.z),
                          glm::vec2(walk.target->x, walk.target->z)),
            app::ClickToWalk::kArrivalDistance + 0.01f);
  EXPECT_TRUE(walk.cancelled);
  // The ring marks the point while he walks, and goes when he is there.
  EXPECT_TRUE(walk.markedWhileWalking);
  EXPECT_FALSE(walk.markedOnArrival);
  // A quarter second ahead, then a quarter second to the right.
  EXPECT_GT(walk.end.z - walk.arrived.z, 0.5f);
  EXPECT_LT(walk.end.z - walk.arrived.z, 2.0f);
  EXPECT_GT(walk.end.x - walk.arrived.x, 0.5f);

  // The recording holds the walk as axes: replayed, he ends where he did.
  app::Options r = HeadlessOptions(replayed);
  r.replay = recording;
  app::GameApp again(r);
  ASSERT_EQ(again.Run(), 0);
  EXPECT_EQ(PlayerAt(again.GetEngine()), walk.end);
  walker.reset();
  fs::remove(recording);
  fs::remove_all(dir);
  fs::remove_all(replayed);
}

}  // namespace
