/*
 * Checks the money counter against a real wallet: the amount's text follows the balance, the coin
 * pulses when the balance changes, and a refused payment flashes and pulses the amount instead.
 * Build makes the level hub, the counter's elements and the view, and must come first in a test,
 * since the pointers are null until then. The tests then pay in or take out through Wallet() and
 * advance 10 ms frames, so that a frame count names an exact point in a tween.
 */
#include "ui/money_count_view.h"

#include <gtest/gtest.h>

#include "framework/data/prefs_backend.h"
#include "park/level_manager.h"
#include "park/money_observer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

constexpr glm::vec4 kGreen{0.2f, 0.9f, 0.3f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

class MoneyCountViewTest : public uitest::UiTestFixture {
 protected:
  // The balance is stored before the level hub is created, so the wallet opens with it. The view
  // gets its icon and text before the first frame runs.
  void Build(int32_t storedMoney) {
    basalt::PrefsBackend::Get().SetInt("Money", storedMoney);
    hub = &engine->CreateNode("Level").AddComponent<park::LevelManager>();
    auto& counter = ph::ui::CreateElement(canvas->GetNode(), "MoneyCounter");
    icon = &ph::ui::CreateElement(counter.GetNode(), "Coin").GetNode();
    icon->AddComponent<ph::ui::Image>();
    text = &ph::ui::CreateElement(counter.GetNode(), "Amount")
                .GetNode()
                .AddComponent<ph::ui::Text>("", 48, kGreen);
    view = &counter.GetNode().AddComponent<MoneyCountView>();
    view->SetMoneyIcon(*icon);
    view->SetCountDisplay(*text);
    Step(1, 0.01);
  }
  park::MoneyObserver& Wallet() { return hub->MoneyObserver(); }
  static void ExpectColor(const glm::vec4& got, const glm::vec4& want, const char* when) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << when << " channel " << i;
  }

  park::LevelManager* hub = nullptr;
  ph::Node* icon = nullptr;
  ph::ui::Text* text = nullptr;
  MoneyCountView* view = nullptr;
};

TEST_F(MoneyCountViewTest, ShowsTheStoredBalanceAndEveryChangeInTheMoneyFormat) {
  Build(999);
  EXPECT_EQ(text->GetText(), "999");
  ExpectColor(view->BgDefaultColor(), kGreen, "remembered");

  // 999 + 1 = 1,000, the first amount written in thousands; the next payment brings it to
  // 1,500,000, which the withdrawal then empties exactly.
  Wallet().AddMoney(1);
  EXPECT_EQ(text->GetText(), "1.0K");
  Wallet().AddMoney(1'499'000);
  EXPECT_EQ(text->GetText(), "1.5M");
  ASSERT_TRUE(Wallet().TryTakeMoney(1'500'000));
  EXPECT_EQ(text->GetText(), "0");
}

TEST_F(MoneyCountViewTest, CoinPulsesOutAndBackOnEveryChange) {
  Build(0);
  Wallet().AddMoney(25);
  EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.0f);
  // The pulse lasts 0.2 s: ten frames take it out to 1.2, five more bring it halfway back to 1.1,
  // and the last five end it at 1.
  Step(10, 0.01);
  EXPECT_NEAR(icon->LocalScale().x, 1.2f, 1e-4f);  // linear, so exactly at the turn
  Step(5, 0.01);
  EXPECT_NEAR(icon->LocalScale().x, 1.1f, 1e-4f);
  Step(5, 0.01);
  EXPECT_NEAR(icon->LocalScale().x, 1.0f, 1e-4f);
  EXPECT_FALSE(view->IconScaleTweener().IsActive());

  // A change mid-pulse restarts it from 1.
  Wallet().AddMoney(25);
  Step(5, 0.01);
  // A copy of the handle, because the view holds a new tween after the next payment and the old
  // one could no longer be asked.
  const ph::Tween first = view->IconScaleTweener();
  Wallet().AddMoney(25);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.0f);
  Step(20, 0.01);
  EXPECT_NEAR(icon->LocalScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(text->GetText(), "75");
}

TEST_F(MoneyCountViewTest, RefusedPaymentFlashesRedTwiceAndPulsesTheAmount) {
  Build(100);
  ASSERT_FALSE(Wallet().TryTakeMoney(500));
  EXPECT_EQ(text->GetText(), "100");
  EXPECT_FLOAT_EQ(view->BgColorTweener().Duration(), 0.2f);
  EXPECT_FALSE(view->IconScaleTweener().IsActive());  // the coin only reacts to changes

  ph::Node& amount = text->GetNode();
  // Each flash takes 0.1 s, red at its middle and green at its end, while the single pulse of the
  // scale spans both and peaks at 100 ms. The scale's bounds are wide on the way out and back, and
  // tight at the turn and the end.
  const struct {
    int frames;  // of 0.01 s, cumulative
    glm::vec4 color;
    float low, high;  // the amount's scale
  } checks[] = {
      {5, kRed, 1.02f, 1.18f},
      {10, kGreen, 1.199f, 1.201f},
      {15, kRed, 1.02f, 1.18f},
      {20, kGreen, 0.999f, 1.001f},
  };
  int done = 0;
  for (const auto& c : checks) {
    // The frames in the table are cumulative, so only the difference is stepped, five each time.
    Step(c.frames - done, 0.01);
    done = c.frames;
    const std::string when = "after " + std::to_string(done * 10) + " ms";
    ExpectColor(text->Color(), c.color, when.c_str());
    EXPECT_GT(amount.LocalScale().x, c.low) << when;
    EXPECT_LT(amount.LocalScale().x, c.high) << when;
  }
  EXPECT_FALSE(view->BgColorTweener().IsActive());
  EXPECT_FLOAT_EQ(amount.LocalScale().x, 1.0f);
}

TEST_F(MoneyCountViewTest, SecondRefusalRestartsTheWarningAndItStillEndsInTheNormalColour) {
  Build(0);
  view->SetNoMoneyWarningColor({1, 0.5f, 0, 1});
  ASSERT_FALSE(Wallet().TryTakeMoney(10));
  Step(4, 0.01);
  const ph::Sequence first = view->BgColorTweener();
  ASSERT_FALSE(Wallet().TryTakeMoney(10));
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(view->BgColorTweener().IsActive());
  Step(5, 0.01);  // the new warning's first peak, in the authored colour
  ExpectColor(text->Color(), {1, 0.5f, 0, 1}, "at the restarted peak");
  // 5 + 15 frames are the full 0.2 s counted from the second refusal, not the first.
  Step(15, 0.01);
  ExpectColor(text->Color(), kGreen, "at the end");
  EXPECT_FLOAT_EQ(text->GetNode().LocalScale().x, 1.0f);
}

TEST_F(MoneyCountViewTest, DestroyedCounterStopsItsTweensAndIgnoresTheWallet) {
  Build(0);
  Wallet().AddMoney(5);
  ASSERT_FALSE(Wallet().TryTakeMoney(50));
  // Both handles are copied while the view still exists; afterwards they are the only way to ask
  // about its tweens.
  const ph::Tween pulse = view->IconScaleTweener();
  const ph::Sequence warning = view->BgColorTweener();
  engine->Destroy(view->GetNode());
  Step(1, 0.01);
  EXPECT_FALSE(pulse.IsActive());
  EXPECT_FALSE(warning.IsActive());
  Wallet().AddMoney(5);  // must not reach the gone counter
  EXPECT_FALSE(Wallet().TryTakeMoney(50));
  EXPECT_EQ(Wallet().Money(), 10);
}

}  // namespace
}  // namespace ui
