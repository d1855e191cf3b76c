/*
 * Checks how a shadow fades its sprite's alpha and switches its own node on and off. Make builds
 * the node pair and keeps the sprite in the fixture; each test then calls Hide or Show, advances
 * the engine in 0.01 s steps and reads the alpha and the node's state. Copied tween handles show
 * whether a replaced or orphaned fade has really stopped.
 */
#include "ui/shadow.h"

#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

class ShadowTest : public uitest::UiTestFixture {
 protected:
  // A visitor's shadow as its template makes it: the sprite first, then the shadow.
  Shadow& Make(const std::string& name, float alpha) {
    ph::Node& visitor = engine->CreateNode(name);
    ph::Node& blob = visitor.CreateChild("Shadow");
    sprite = &blob.AddComponent<ph::SpriteRenderer>(glm::vec4(0, 0, 0, alpha));
    return blob.AddComponent<Shadow>();
  }
  ph::SpriteRenderer* sprite = nullptr;
};

TEST_F(ShadowTest, HideFadesOutThenSwitchesOffAndShowFadesBackToTheAuthoredAlpha) {
  Shadow& shadow = Make("Visitor1", 0.4f);
  ph::Node& node = shadow.GetNode();
  EXPECT_FLOAT_EQ(shadow.DefaultFade(), 0.4f);
  EXPECT_EQ(shadow.SpriteRenderer(), sprite);

  shadow.Hide();
  // 25 steps of 0.01 s are 0.25 s, partway through the fade; the next 25 bring the total to 0.5 s,
  // by which it must have ended.
  Step(25, 0.01);
  EXPECT_GT(sprite->Alpha(), 0.0f);
  EXPECT_LT(sprite->Alpha(), 0.4f);
  EXPECT_TRUE(node.ActiveSelf());
  Step(25, 0.01);
  EXPECT_FLOAT_EQ(sprite->Alpha(), 0.0f);
  EXPECT_FALSE(node.ActiveSelf());

  shadow.Show();
  EXPECT_TRUE(node.ActiveSelf());
  EXPECT_FLOAT_EQ(sprite->Alpha(), 0.0f);  // from where it is, not popping back
  Step(50, 0.01);
  EXPECT_FLOAT_EQ(sprite->Alpha(), 0.4f);
  EXPECT_FALSE(shadow.FadeTweener().IsActive());
}

TEST_F(ShadowTest, ShowDuringAHideKeepsTheShadowOnAndFadesFromWhereItWas) {
  Shadow& shadow = Make("Visitor2", 0.5f);
  shadow.Hide();
  Step(20, 0.01);
  const float mid = sprite->Alpha();
  ASSERT_GT(mid, 0.05f);
  ASSERT_LT(mid, 0.45f);
  // Copied before Show, because FadeTweener() may afterwards give the new fade instead of the one
  // being cut.
  const ph::Tween hide = shadow.FadeTweener();

  shadow.Show();
  EXPECT_FALSE(hide.IsActive());
  Step(1, 0.01);
  EXPECT_GT(sprite->Alpha(), mid);
  Step(60, 0.01);
  EXPECT_TRUE(shadow.GetNode().ActiveSelf());  // the cut hide never switched it off
  EXPECT_FLOAT_EQ(sprite->Alpha(), 0.5f);

  // Hide, show and hide again in one frame: the last one wins.
  shadow.Hide();
  shadow.Show();
  shadow.Hide();
  Step(60, 0.01);
  EXPECT_FALSE(shadow.GetNode().ActiveSelf());
}

TEST_F(ShadowTest, DestroyedShadowStopsItsFade) {
  Shadow& shadow = Make("Visitor3", 0.35f);
  shadow.Hide();
  Step(10, 0.01);
  const ph::Tween fade = shadow.FadeTweener();
  ASSERT_TRUE(fade.IsActive());
  // Only the Shadow component is destroyed; its node and sprite stay, so both can still be read
  // below.
  engine->Destroy(shadow);
  Step(1, 0.01);
  EXPECT_FALSE(fade.IsActive());
  const float left = sprite->Alpha();
  // Long enough for a surviving fade to reach zero and switch the node off.
  Step(60, 0.01);
  EXPECT_FLOAT_EQ(sprite->Alpha(), left);
  EXPECT_TRUE(sprite->GetNode().ActiveSelf());
}

}  // namespace
}  // namespace ui
