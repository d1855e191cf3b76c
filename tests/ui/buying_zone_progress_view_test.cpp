/*
 * Checks a zone's price text and fill against a remaining cost kept in the preferences, and that
 * the view goes away once the zone is bought. The cost sits under the zone's node name plus
 * "_currentCost", so the view tests store it before MakeView creates the zone. MakeView also sets
 * the pointers that the helpers and checks read.
 */
#include "ui/buying_zone_progress_view.h"

#include <gtest/gtest.h>

#include "framework/data/prefs_backend.h"
#include "park/buying_zone.h"
#include "platform/core/node.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/ui_manager.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

class BuyingZoneProgressViewTest : public uitest::UiTestFixture {
 protected:
  BuyingZoneProgressView& MakeView(const char* name, int32_t defaultCost) {
    auto& hubUi = canvas->GetNode().AddComponent<UIManager>();
    hubUi.SetViewsContainer(ph::Ref<ph::Node>(Views()));
    zone = &engine->CreateNode(name).AddComponent<park::BuyingZone>();
    zone->SetDefaultCost(defaultCost);
    BuyingZoneProgressView* view = SpawnBuyingZoneProgressView(hubUi, *zone);
    EXPECT_NE(view, nullptr);
    root = &view->GetNode();
    return *view;
  }
  std::string Price() const { return root->GetComponentInChildren<ph::ui::Text>(true)->GetText(); }
  // Takes the first image with a fill method and passes over plain ones. The -1 lies outside the 0
  // to 1 of a fill, so a view without such an image fails the comparison.
  float Fill() const {
    for (auto* image : root->GetComponentsInChildren<ph::ui::Image>(true))
      if (image->GetFillMethod() != ph::ui::FillMethod::None) return image->FillAmount();
    return -1;
  }

  park::BuyingZone* zone = nullptr;
  ph::Node* root = nullptr;
};

TEST_F(BuyingZoneProgressViewTest, ShowsThePlainPriceAndTheFillThenPopsOutWhenBought) {
  basalt::PrefsBackend::Get().SetInt("BigZone_currentCost", 1250);
  MakeView("BigZone", 5000);
  Step(1);
  EXPECT_EQ(Price(), "1250");  // plain digits, not "1.2K"
  EXPECT_FLOAT_EQ(Fill(), 0.75f);
  Run(0.6);
  EXPECT_FLOAT_EQ(root->LocalScale().x, 1.0f);
  EXPECT_TRUE(root->ActiveSelf());

  zone->OnZonePurchased().Raise();
  // Catches the pop-out part way: after 0.45 s the view is still on but below 0.6 of its size, and
  // 0.15 s later it is off.
  Run(0.45);
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_LT(root->LocalScale().x, 0.6f);
  Run(0.15);
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(BuyingZoneProgressViewTest, ABoughtZoneShowsNoView) {
  // No purchase is raised here: the stored 0, nothing left to pay, is enough to switch the view
  // off.
  basalt::PrefsBackend::Get().SetInt("DoneZone_currentCost", 0);
  MakeView("DoneZone", 500);
  Step(1);
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(BuyingZoneProgressViewTest, FillOfAZoneWithoutAPriceIsFull) {
  // The fill is 1 - remaining / cost, held between 0 and 1: 1500 of 1000 would be -0.5 and gives
  // 0, -5 would be 1.005 and gives 1. A cost of 0 counts as full.
  EXPECT_FLOAT_EQ(BuyingZoneProgressView::FillOf(250, 1000), 0.75f);
  EXPECT_FLOAT_EQ(BuyingZoneProgressView::FillOf(1500, 1000), 0.0f);
  EXPECT_FLOAT_EQ(BuyingZoneProgressView::FillOf(-5, 1000), 1.0f);
  EXPECT_FLOAT_EQ(BuyingZoneProgressView::FillOf(0, 0), 1.0f);
}

}  // namespace
}  // namespace ui
