/*
 * Checks the overlay that writes a flow meter's figures on the screen, with a real meter and real
 * queues behind it. The fixture gives the meter two stations; a test then makes the overlay, lets
 * time pass and reads the labels back by station index. Whether the overlay is shown is kept in
 * the preferences, so the tests read that key or set it beforehand.
 */
#include "ui/flow_overlay.h"

#include <gtest/gtest.h>

#include "park/customer_queue.h"
#include "park/flow_meter.h"
#include "park/queue_builder.h"
#include "platform/core/node.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

class FlowOverlayTest : public uitest::UiTestFixture {
 protected:
  void SetUp() override {
    UiTestFixture::SetUp();
    meter = &engine->CreateNode("FlowMeter").AddComponent<park::FlowMeter>();
    // A ride whose queue has no room stands full (and empty) from the start: after five
    // seconds it holds the flow back. The second station is not bought yet.
    AddRide("Jammed", 0);
    AddRide("Closed", 4).SetActive(false);
  }

  ph::Node& AddRide(const char* name, int slots) {
    ph::Node& node = engine->CreateNode(name);
    park::QueueLayout layout;
    layout.slotsPerLevel = {slots};
    layout.interactType = park::CustomerQueue::InteractType::FromInventoryTaking;
    ph::Ref<park::CustomerQueue> queue(park::BuildCustomerQueue(node, layout));
    // The order of these calls gives the index that LabelText and Bottleneck use: Jammed is 0,
    // Closed is 1.
    meter->AddStation(
        {.name = name, .node = ph::Ref<ph::Node>(node), .entry = queue, .exit = queue});
    return node;
  }

  FlowOverlay& MakeOverlay() {
    auto& overlay = canvas->GetNode().AddComponent<FlowOverlay>();
    overlay.Setup(ph::Ref<park::FlowMeter>(meter), ph::Ref<ph::Node>(Views()));
    return overlay;
  }

  park::FlowMeter* meter = nullptr;
};

TEST_F(FlowOverlayTest, ShownItDrawsTheMetersFiguresAndMarksTheBottleneck) {
  FlowOverlay& overlay = MakeOverlay();
  Run(2);
  EXPECT_FALSE(overlay.IsShown());
  EXPECT_EQ(overlay.LabelText(0), "");

  overlay.Toggle();
  EXPECT_EQ(StoredInt(FlowOverlay::kShownKey), 1);
  // The two seconds passed while the overlay was hidden, yet they show up here: the meter counts
  // on its own.
  Step(1);
  EXPECT_EQ(overlay.LabelText(0), "in 0/min  out 0/min\nfull 2s  empty 2s");
  EXPECT_FALSE(overlay.LabelMarked(0));
  // A station that is switched off has no plate.
  EXPECT_EQ(overlay.LabelText(1), "");

  // 2 s and 4 s make 6 s, past the five that mark a bottleneck.
  Run(4);
  EXPECT_EQ(meter->Bottleneck(), 0);
  EXPECT_TRUE(overlay.LabelMarked(0));
  EXPECT_EQ(overlay.LabelText(0), "in 0/min  out 0/min\nfull 6s  empty 6s\nBOTTLENECK");

  overlay.Toggle();
  Step(1);
  EXPECT_EQ(overlay.LabelText(0), "");
  EXPECT_EQ(StoredInt(FlowOverlay::kShownKey), 0);
}

TEST_F(FlowOverlayTest, ItComesBackAsThePlayerLeftIt) {
  // Stored before the overlay exists, so it shows without a Toggle call.
  basalt::PrefsBackend::Get().SetInt(FlowOverlay::kShownKey, 1);
  FlowOverlay& overlay = MakeOverlay();
  Step(1);
  EXPECT_TRUE(overlay.IsShown());
  EXPECT_NE(overlay.LabelText(0), "");
}

}  // namespace
}  // namespace ui
