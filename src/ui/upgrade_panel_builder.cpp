/*
 * Assembles the upgrade panel's node tree in code: a translucent strip with two cards of equal
 * size. One helper makes the text elements; another builds a card and hands its texts and images
 * to the card's ButtonUpgrade. The titles, descriptions and costs start empty, and only the key
 * hint gets its words here. The panel component is added last, once the parts it refers to exist.
 */
#include "ui/upgrade_panel_builder.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/text.h"
#include "ui/button_click_impact.h"
#include "ui/button_upgrade.h"
#include "ui/upgrade_panel.h"

namespace ui {

namespace {

// The strip, the cost bar and the cards' places are computed from this size; the icon and text
// boxes inside a card are fixed numbers and have to be refitted by hand if it changes.
constexpr glm::vec2 kButtonSize{470, 250};
constexpr glm::vec4 kCard{0.99f, 0.97f, 0.92f, 1};
constexpr glm::vec4 kInk{0.16f, 0.18f, 0.24f, 1};
constexpr glm::vec4 kMuted{0.38f, 0.40f, 0.46f, 1};
constexpr glm::vec4 kCostBar{0.20f, 0.62f, 0.30f, 1};

ph::ui::Text& Label(ph::Node& parent, const char* name, const glm::vec2& anchor,
                    const glm::vec2& pivot, const glm::vec2& at, const glm::vec2& size,
                    float fontSize, const glm::vec4& color, ph::ui::TextAnchor align) {
  auto& rect = ph::ui::CreateElement(parent, name);
  rect.Place(anchor, pivot, at, size);
  auto& text = rect.GetNode().AddComponent<ph::ui::Text>("", fontSize, color);
  text.SetAlignment(align);
  // The text lies over the card and must not catch a press meant for the button.
  text.SetRaycastTarget(false);
  return text;
}

// Builds one card, centred `x` units from the middle of the panel, and returns its upgrade
// component with the references set.
ButtonUpgrade& BuildButton(ph::Node& panel, const char* name, float x, const char* keyHint) {
  using ph::ui::TextAnchor;
  auto& rect = ph::ui::CreateElement(panel, name);
  rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, kButtonSize);
  ph::Node& node = rect.GetNode();
  node.AddComponent<ph::ui::Image>(kCard);
  node.AddComponent<ph::ui::ShadowEffect>(glm::vec4(0, 0, 0, 0.35f), glm::vec2(0, -8));
  auto& button = node.AddComponent<ph::ui::Button>();
  node.AddComponent<ButtonClickImpact>();

  auto& icon = ph::ui::CreateElement(node, "Icon");
  // Anchored and pivoted at the card's top left corner, so y runs negative downwards. The icon
  // covers 22 to 132 from the left, which leaves 18 units before the texts at 150.
  icon.Place({0, 1}, {0, 1}, {22, -22}, {110, 110});
  icon.GetNode().AddComponent<ph::ui::Image>(glm::vec4(0.20f, 0.55f, 0.85f, 1));
  auto& iconImage = ph::ui::CreateElement(icon.GetNode(), "Picture")
                        .Stretch(12)
                        .GetNode()
                        .AddComponent<ph::ui::Image>();
  // Upgrade pictures may have any proportions; the square frame must not distort them.
  iconImage.SetPreserveAspect(true);
  iconImage.SetRaycastTarget(false);

  // Sized so that the longest name and description stay on the card: there is no wrapping.
  auto& title =
      Label(node, "Title", {0, 1}, {0, 1}, {150, -22}, {300, 56}, 32, kInk, TextAnchor::MiddleLeft);
  title.SetBold(true);
  // Covers 80 to 140 below the card's top: 2 units under the title, which ends at 78, and 12 above
  // the cost bar, which starts at 152 (250 - 18 - 80).
  auto& description = Label(node, "Description", {0, 1}, {0, 1}, {150, -80}, {300, 60}, 22, kMuted,
                            TextAnchor::UpperLeft);

  auto& bar = ph::ui::CreateElement(node, "CostBar");
  // 470 - 36 = 434 wide and centred, so 18 units stay free at each side, the same as below the
  // bar.
  bar.Place({0.5f, 0}, {0.5f, 0}, {0, 18}, {kButtonSize.x - 36, 80});
  auto& barImage = bar.GetNode().AddComponent<ph::ui::Image>(kCostBar);
  barImage.SetRaycastTarget(false);
  auto& banknote = ph::ui::CreateElement(bar.GetNode(), "Banknote");
  // The banknote and price stand left of the middle, clear of the key hint at the right end.
  banknote.Place({0.5f, 0.5f}, {1, 0.5f}, {-60, 0}, {80, 64});
  auto& note = banknote.GetNode().AddComponent<ph::ui::Image>(ph::ui::Icons::Get("banknote"));
  note.SetPreserveAspect(true);
  note.SetRaycastTarget(false);
  // The banknote is pivoted on its right edge and covers -140 to -60 from the bar's middle. The
  // price is pivoted on its left edge and starts at -50, so the gap stays 10 however long the
  // number is.
  auto& cost = Label(bar.GetNode(), "Cost", {0.5f, 0.5f}, {0, 0.5f}, {-50, 0}, {200, 70}, 48,
                     glm::vec4(1), TextAnchor::MiddleLeft);
  cost.SetBold(true);
  auto& key = Label(bar.GetNode(), "Key", {1, 0.5f}, {1, 0.5f}, {-14, 0}, {110, 60}, 24,
                    glm::vec4(1, 1, 1, 0.85f), TextAnchor::MiddleRight);
  key.SetText(keyHint);

  // The component reaches the parts built above through these references. The banknote is given as
  // a node, the icon as an image.
  auto& upgrade = node.AddComponent<ButtonUpgrade>();
  upgrade._nameDisplay = ph::Ref<ph::ui::Text>(title);
  upgrade._descriptionDisplay = ph::Ref<ph::ui::Text>(description);
  upgrade._costDisplay = ph::Ref<ph::ui::Text>(cost);
  upgrade._iconImage = ph::Ref<ph::ui::Image>(iconImage);
  upgrade._banknoteImage = ph::Ref<ph::Node>(banknote.GetNode());
  upgrade._button = ph::Ref<ph::ui::Button>(button);
  return upgrade;
}

}  // namespace

UpgradePanel& BuildUpgradePanel(ph::Node& safeArea) {
  ph::Engine::BuildBatch batch(safeArea.GetEngine());
  auto& rect = ph::ui::CreateElement(safeArea, "UpgradePanel");
  // 2 * 470 + 60 = 1000 wide and 250 + 40 = 290 high, standing 30 units above the bottom of the
  // safe area.
  rect.Place({0.5f, 0}, {0.5f, 0}, {0, 30}, {2 * kButtonSize.x + 60, kButtonSize.y + 40});
  ph::Node& node = rect.GetNode();
  node.AddComponent<ph::ui::Image>(glm::vec4(0.08f, 0.1f, 0.16f, 0.45f));
  node.AddComponent<ph::ui::CanvasGroup>();
  // The centres lie at -245 and 245 (235 + 10), so the cards are 20 units apart and, with 480 of
  // the strip's 500 on each side used, 20 from its ends.
  ButtonUpgrade& first = BuildButton(node, "FirstButton", -(kButtonSize.x / 2 + 10), "KEY 1 / A");
  ButtonUpgrade& second = BuildButton(node, "SecondButton", kButtonSize.x / 2 + 10, "KEY 2 / B");
  // Needs the placed rect and the canvas group on the node first: UpgradePanel::Awake takes the
  // rect's position as the open one and looks the group up.
  auto& panel = node.AddComponent<UpgradePanel>();
  panel._firstButton = ph::Ref<ButtonUpgrade>(first);
  panel._secondButton = ph::Ref<ButtonUpgrade>(second);
  batch.Add(node);
  return panel;
}

}  // namespace ui
