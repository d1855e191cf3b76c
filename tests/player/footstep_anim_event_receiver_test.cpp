/*
 * Tests that the walk animation's footstep events and the footstep sound go together. A short tone
 * is registered as the only sound container, a player is built and then stands, walks and stands
 * again. The test counts the animator's events itself and looks in the stream pool for the sound.
 */
#include "player/footstep_anim_event_receiver.h"

#include <gtest/gtest.h>

#include "../framework/audio/audio_fixture.h"
#include "framework/audio/sfx_manager.h"
#include "framework/audio/sfx_settings.h"
#include "platform/anim/animator.h"
#include "platform/input/joystick_axes.h"
#include "player/player_builder.h"

namespace player {
namespace {

class FootstepAnimEventReceiverTest : public basalt::test::AudioFixture {
 protected:
  void SetUp() override {
    Boot();
    basalt::SfxSettings settings;
    basalt::SFXContainer steps;
    steps.name = "Footstep";
    // 0.05 s is 3 frames at 60 a second, short enough to fall silent soon after a step.
    steps.clips.push_back(basalt::SFXClip{.audioClip = basalt::test::Tone("step", 0.05)});
    settings.containers.push_back(std::move(steps));
    basalt::SfxSettings::Use(std::move(settings));
  }
};

TEST_F(FootstepAnimEventReceiverTest, EveryStepOfTheWalkPlaysOneFootstepAndStandingPlaysNone) {
  ph::Node& hero = engine.CreateNode("Hero");
  BuildPlayer(hero);
  auto* animator = hero.GetComponentInChildren<ph::Animator>();
  ASSERT_NE(animator, nullptr);
  int steps = 0;
  auto token = animator->OnAnimationEvent().Subscribe([&](const ph::AnimationEvent& e) {
    if (e.name == ph::Animator::kFootstep) ++steps;
  });

  Step(60);
  EXPECT_EQ(steps, 0);
  EXPECT_TRUE(StreamPool().ActiveItems().empty());

  // Each footstep's sound is playing in the very frame of the step (it lasts 3 frames).
  engine.System<ph::JoystickAxes>().SetOverride(0, 1);
  int heard = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // The count before the frame shows whether a step fell into it. A frame adds at most one to
    // heard, so the equality below also fails if two steps share a frame.
    const int before = steps;
    Step();
    if (steps > before) heard += !StreamPool().ActiveItems().empty();
  }
  EXPECT_GE(steps, 3) << "two seconds of walking";
  EXPECT_EQ(heard, steps);

  engine.System<ph::JoystickAxes>().SetOverride(0, 0);
  // Steps may still come while the walk dies down, so the count is taken only after half a second.
  Step(30);
  const int settled = steps;
  Step(60);
  EXPECT_EQ(steps, settled);
  EXPECT_TRUE(StreamPool().ActiveItems().empty());
}

}  // namespace
}  // namespace player
