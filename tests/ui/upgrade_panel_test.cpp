/*
 * Runs the upgrade panel inside a real HUD, with a level hub, a wallet and, in some tests, an
 * upgrade station. The fixture wires hub and HUD together, and each test chooses maximum levels,
 * current levels and saved money before the engine steps. Opening the panel or entering the
 * station then leads to the button texts, purchases and label states being checked. The table
 * tests rebuild the whole fixture for each row, so the pointers it holds change between rows. The
 * last test measures the text layout alone and needs no upgrades.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/data_manager.h"
#include "framework/data/prefs_backend.h"
#include "park/i_player.h"
#include "park/level_manager.h"
#include "park/upgrade_info.h"
#include "park/upgrade_man.h"
#include "park/upgrade_station_builder.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/button_upgrade.h"
#include "ui/hud_builder.h"
#include "ui/money_count_view.h"
#include "ui/ui_manager.h"
#include "ui/upgrade_panel.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

// Stations only need to be told the player is there.
class NoPlayer : public park::IPlayer {
 public:
  // The null returns are enough for StartInteract and StopInteract as tested here. If the station
  // came to use the player's movement, inventory or crowd, this stub would have to supply them.
  park::MovementInfo* MovementInfo() const override { return nullptr; }
  park::Inventory* Inventory() const override { return nullptr; }
  park::Crowd* Crowd() const override { return nullptr; }
};

class UpgradePanelTest : public uitest::UiTestFixture {
 protected:
  // The base SetUp comes first because it creates the engine used below. The hub is in the scene
  // before any step is run, since the HUD's money counter logs an error and stays blank when it
  // finds no LevelManager.
  void SetUp() override {
    UiTestFixture::SetUp();
    hub = &engine->CreateNode("Level").AddComponent<park::LevelManager>();
    hud = BuildHud(*engine);
    hub->SetUI(ph::Ref<park::IUIManager>(hud.ui));
    panel = hud.ui->UpgradePanel();
    player = &engine->CreateNode("Player").AddComponent<NoPlayer>();
    first.Name = "BIGGER QUEUE";
    first.Description = "More room";
    second.Name = "MORE BUSES";
    second.Description = "One more bus";
  }
  // Separate from SetUp because the maximum levels differ by test. Tests that open the panel or
  // build a station call it beforehand, and any SetLevel follows it.
  void SetUpUpgrades(int firstMax, int secondMax) {
    first.Setup("Stop_queue_level", firstMax, nullptr);
    second.Setup("Stop_bus_stop_level", secondMax, nullptr);
  }
  // Expects SetUpUpgrades to have run, and the saved money to be in place, because the step before
  // returning already runs the new station.
  park::UpgradeMan& MakeStation() {
    ph::Node& node = engine->CreateNode("Station");
    park::UpgradeMan& station = park::BuildUpgradeStation(node);
    station.Setup(first, second);
    Step(1);
    return station;
  }
  // Writes to the current data container, so in a table row it has to follow that row's SetUp.
  // Without it the station neither shows its label nor opens the panel.
  static void CompleteTutorial() {
    basalt::DataManager::Instance().DataContainer().SetTutorialComplete(true);
  }
  park::MoneyObserver& Wallet() { return hub->MoneyObserver(); }
  // The panel's slide is read from this one number: -1000 when it is down, DefaultPos().y when it
  // is fully up.
  float PanelY() const {
    return panel->GetNode().GetComponent<ph::ui::RectTransform>()->AnchoredPosition().y;
  }
  static std::string Text(const ph::Ref<ph::ui::Text>& t) { return t ? t->GetText() : "<none>"; }

  park::LevelManager* hub = nullptr;
  Hud hud;
  UpgradePanel* panel = nullptr;
  NoPlayer* player = nullptr;
  // Passed to the panel and station by reference and read back afterwards: a purchase shows in
  // second.Level(), and CurrentUpgrade() must equal &first. They belong to the fixture and are not
  // recreated by the SetUp calls inside the table tests.
  park::UpgradeInfo first, second;
};

TEST_F(UpgradePanelTest, OpeningSlidesUpAndTakesPressesOnlyOnceUpClosingIsDeafAtOnce) {
  SetUpUpgrades(2, 3);
  Step(1);
  // The resting height is available while the panel is still down, so it can be compared with the
  // position after the slide.
  const float openY = panel->DefaultPos().y;
  EXPECT_FLOAT_EQ(PanelY(), -1000.0f);
  EXPECT_FALSE(panel->IsInteractable());

  panel->Open(first, second);
  // 0.15 s is partway up. The further 0.2 s makes 0.35 s, the time the tests allow for a complete
  // slide either way.
  Run(0.15);
  EXPECT_GT(PanelY(), -1000.0f);
  EXPECT_FALSE(panel->IsInteractable());
  Run(0.2);
  EXPECT_FLOAT_EQ(PanelY(), openY);
  EXPECT_TRUE(panel->IsInteractable());
  EXPECT_EQ(Text(panel->FirstButton()->_nameDisplay), "BIGGER QUEUE");
  EXPECT_EQ(Text(panel->SecondButton()->_nameDisplay), "MORE BUSES");

  panel->Close();
  EXPECT_FALSE(panel->IsInteractable());
  Run(0.35);
  EXPECT_FLOAT_EQ(PanelY(), -1000.0f);
  EXPECT_FALSE(panel->GetNode().ActiveSelf());

  // Closed while still sliding up: cut short, down again, and off.
  panel->Open(first, second);
  // At 0.1 s the opening slide is unfinished. Had it kept running beside the closing one, the
  // panel could end up at the wrong height or take presses again.
  Run(0.1);
  panel->Close();
  Run(0.35);
  EXPECT_FLOAT_EQ(PanelY(), -1000.0f);
  EXPECT_FALSE(panel->GetNode().ActiveSelf());
  EXPECT_FALSE(panel->IsInteractable());
}

TEST_F(UpgradePanelTest, AButtonShowsTheCostOrMaxAndBuysOneLevelWhenTheWalletHasEnough) {
  struct Case {
    const char* name;
    int maxLevel, level, money;
    bool bought;
    std::string costBefore, costAfter, descriptionAfter;
    bool banknoteAfter;
  };
  // The price is 100 at level 0 and rises by 250 a level: 350 at level 1, 600 at level 2. Rows
  // that buy hold exactly the price, so the wallet must end at 0, while 599 against 600 tests the
  // other side of the limit. With a maximum of 0 the upgrade is at its top from the start, and
  // 5000 buys nothing.
  const std::vector<Case> table = {
      {"first level", 3, 0, 100, true, "100", "350", "One more bus", true},
      {"second level", 3, 1, 350, true, "350", "600", "One more bus", true},
      {"one short", 3, 2, 599, false, "600", "600", "One more bus", true},
      {"the last level", 3, 2, 600, true, "600", "MAX", "MAX LEVEL", false},
      {"maximum 0 from the start", 0, 0, 5000, false, "MAX", "MAX", "MAX LEVEL", false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once, so each row first tears that down and then
    // builds a new scene. The last row's SetUp is matched by the framework's own TearDown.
    // References to the hub, panel or buttons must not be carried from one row to the next.
    TearDown();
    SetUp();
    SetUpUpgrades(2, c.maxLevel);
    second.SetLevel(c.level);
    // Saved before the step and before the panel opens, so the wallet holds the row's amount when
    // the button is pressed.
    basalt::PrefsBackend::Get().SetInt("Money", c.money);
    Step(1);
    panel->Open(first, second);
    // The slide has to finish first; a press made during it is ignored and the row would buy
    // nothing.
    Run(0.35);
    ButtonUpgrade& button = *panel->SecondButton();
    EXPECT_EQ(Text(button._costDisplay), c.costBefore);
    // Presses are counted from zero, so 1 is the second button, the one whose upgrade the row sets
    // up.
    panel->PressButton(1);
    EXPECT_EQ(second.Level(), c.level + (c.bought ? 1 : 0));
    EXPECT_EQ(Wallet().Money(), c.bought ? 0 : c.money);
    EXPECT_EQ(Text(button._costDisplay), c.costAfter);
    EXPECT_EQ(Text(button._descriptionDisplay), c.descriptionAfter);
    EXPECT_EQ(button._banknoteImage->ActiveSelf(), c.banknoteAfter);
    // A refusal for money flashes the counter; at the top there is nothing to pay.
    EXPECT_EQ(hud.moneyCount->BgColorTweener().IsActive(), c.name == std::string("one short"));
    // The other button is not refreshed by a purchase.
    EXPECT_EQ(Text(panel->FirstButton()->_costDisplay), "100");
  }
}

TEST_F(UpgradePanelTest, AClosedPanelIgnoresPresses) {
  SetUpUpgrades(2, 3);
  // 1000 covers the first price of 100 ten times over, so an unchanged level and wallet can only
  // come from the panel refusing the press, not from a lack of money.
  basalt::PrefsBackend::Get().SetInt("Money", 1000);
  Step(1);
  panel->Open(first, second);
  panel->PressButton(0);  // still sliding up
  Run(0.35);
  panel->Close();
  // Pressed straight after Close, with no time run in between: the panel must be deaf before it
  // has slid down.
  panel->PressButton(0);
  EXPECT_EQ(first.Level(), 0);
  EXPECT_EQ(Wallet().Money(), 1000);
}

TEST_F(UpgradePanelTest, TheStationWavesAndShowsItsLabelWhenSomethingIsAffordableAfterTheTutorial) {
  struct Case {
    const char* name;
    bool tutorial;
    int firstMax, firstLevel, secondLevel, money;
    bool shown;
  };
  // Both upgrades cost 100 at level 0, so 100 and 99 stand on either side of the limit. The second
  // maximum is fixed at 3 below, which is why secondLevel 3 means the top.
  const std::vector<Case> table = {
      {"before the tutorial", false, 2, 0, 0, 5000, false},
      {"affordable", true, 2, 0, 0, 100, true},
      {"too poor", true, 2, 0, 0, 99, false},
      // The costs alone decide: the maxed first upgrade's formula price (350) fits, the open
      // second one (600) does not, and the station still waves.
      {"maxed first, cheap formula", true, 1, 1, 2, 350, true},
      {"both at the top", true, 2, 2, 3, 100000, false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Has to come after SetUp, which replaces the scene, and before the station is built and first
    // steps.
    if (c.tutorial) CompleteTutorial();
    SetUpUpgrades(c.firstMax, 3);
    first.SetLevel(c.firstLevel);
    second.SetLevel(c.secondLevel);
    // Start poorer, so the label must follow the wallet's change.
    basalt::PrefsBackend::Get().SetInt("Money", 0);
    park::UpgradeMan& station = MakeStation();
    Wallet().AddMoney(c.money);
    Run(0.4);
    EXPECT_EQ(station.IsLabelShown(), c.shown);
    EXPECT_EQ(station.IsWaving(), c.shown);
    station.StartInteract(*player);
    Run(0.35);
    // Affordability decides only the label and the waving. Once the tutorial is complete the panel
    // opens for the poor and fully upgraded rows too.
    EXPECT_EQ(panel->IsShowing(), c.tutorial);
  }
}

TEST_F(UpgradePanelTest, InsideTheStationThePanelReplacesTheLabelUntilThePlayerLeaves) {
  CompleteTutorial();
  SetUpUpgrades(2, 3);
  // Enough for either upgrade at 100, so the station has a reason to show its label before the
  // player enters and again after they leave.
  basalt::PrefsBackend::Get().SetInt("Money", 500);
  park::UpgradeMan& station = MakeStation();
  Run(0.4);
  ASSERT_TRUE(station.IsLabelShown());

  station.StartInteract(*player);
  Run(0.35);
  EXPECT_TRUE(panel->IsInteractable());
  EXPECT_FALSE(station.IsLabelShown());
  EXPECT_FALSE(station.IsWaving());
  EXPECT_EQ(panel->FirstButton()->CurrentUpgrade(), &first);

  // A building closes the panel after a queue upgrade: it stays closed and the label hidden
  // while the player is still there, even as the wallet changes.
  station.ClosePanel();
  // The wallet change is the risky moment: it makes the station weigh its label again, and the
  // player's presence must still keep it hidden.
  Wallet().AddMoney(1000);
  Run(0.4);
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_FALSE(station.IsLabelShown());

  station.StopInteract(*player);
  Run(0.4);
  EXPECT_TRUE(station.IsLabelShown());
  EXPECT_TRUE(station.IsWaving());
  // Switched off, the station takes its label with it.
  station.GetNode().SetActive(false);
  // The label is reached through an interface, so it is cast to a component to get at its node.
  auto* label = dynamic_cast<ph::Component*>(station.Label());
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->GetNode().ActiveSelf());
}

// The longest texts a station's buttons show stay on their cards, and the price keeps clear of
// the key hint beside it ("MAX" ran into "KEY 1 / A"; the ride's descriptions ran off the card).
TEST_F(UpgradePanelTest, EveryTextStaysOnItsCardAndThePriceKeepsClearOfTheKeyHint) {
  const std::vector<std::string> names = {"BIGGER QUEUES", "BIGGER QUEUE", "BIGGER STOP",
                                          "MORE BUSES",    "FASTER RIDE",  "NEW WINDOW"};
  const std::vector<std::string> descriptions = {
      "Room for more riders in line", "Each ride takes less time",
      "One more bus each time",       "Room for more visitors",
      "Another window opens",         ButtonUpgrade::kMaxLevelDescription};
  // The two "max" texts are taken from ButtonUpgrade itself, so rewording either constant is
  // measured here as well.
  const std::vector<std::string> costs = {ButtonUpgrade::kMaxCost, "999", "9.9K"};
  for (ButtonUpgrade* button : {panel->FirstButton(), panel->SecondButton()}) {
    ASSERT_NE(button, nullptr);
    const auto& card = *button->GetNode().GetComponent<ph::ui::RectTransform>();
    const ph::Rect c = card.ScreenRect();
    // Screen pixels per layout unit. ScreenRect is in pixels but PreferredSize is in layout units,
    // so text widths and the gap must be multiplied by it. For example, a card 300 units wide
    // drawn over 200 pixels gives 2/3, and the gap of 8 units becomes about 5.3 pixels.
    const float scale = c.width / card.LocalRect().width;
    const float gap = 8 * scale;
    // Where a left-aligned text ends on the screen.
    auto endOf = [&](ph::ui::Text& t, const std::string& s) {
      // The end is the rect's left edge plus the text's own width, not the rect's right edge,
      // because a long text can run past its rect. The text must be set first, as the width is
      // measured from it.
      t.SetText(s);
      return t.GetNode().GetComponent<ph::ui::RectTransform>()->ScreenRect().x +
             t.PreferredSize().x * scale;
    };
    for (const std::string& s : names)
      EXPECT_LE(endOf(*button->_nameDisplay, s), c.x + c.width - gap) << s;
    for (const std::string& s : descriptions)
      EXPECT_LE(endOf(*button->_descriptionDisplay, s), c.x + c.width - gap) << s;
    // The hint is found by name beside the price, under the same parent, so renaming or moving
    // that node stops the test here.
    ph::Node* keyNode = button->_costDisplay->GetNode().Parent()->FindChild("Key");
    ASSERT_NE(keyNode, nullptr);
    auto& key = *keyNode->GetComponent<ph::ui::Text>();
    const ph::Rect k = keyNode->GetComponent<ph::ui::RectTransform>()->ScreenRect();
    // Measured back from the right edge of the rect: the rect's left edge could lie well before
    // the first letter and make the price seem too close.
    const float keyStart = k.x + k.width - key.PreferredSize().x * scale;  // right-aligned
    for (const std::string& s : costs)
      EXPECT_LE(endOf(*button->_costDisplay, s), keyStart - gap)
          << s << " beside " << key.GetText();
  }
}

}  // namespace
}  // namespace ui
