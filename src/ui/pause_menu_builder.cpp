/*
 * Builds the pause menu's widgets and wires them to PauseMenu, which decides what is shown.
 * BuildPauseMenu makes the canvas, the speed readout, the dimmed content with its panel and the
 * pages, then hands the menu its nodes, BuildRow and a callback around LayOutRows. Rows are added
 * only after that wiring, because the menu makes and places them through those two functions. A
 * press on a row goes from its button to ClickRow or StepRow by the row's label. BuildRow and
 * LayOutRows meet through child names, so a name changed in one must change in the other.
 */
#include "ui/pause_menu_builder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/core/game_speed.h"
#include "platform/core/node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow_effect.h"
#include "platform/ui/text.h"
#include "ui/button_click_impact.h"
#include "ui/game_speed_view.h"
#include "ui/panel_beside_readout.h"
#include "ui/pause_menu.h"
#include "ui/settings_switches.h"

namespace ui {

namespace {

// Over the HUD (0) and the loading screen's fade-out.
constexpr int kSortOrder = 50;
constexpr glm::vec2 kPanelSize{900, 1000};
constexpr glm::vec2 kPageButtonSize{560, 120};
constexpr float kRowHeight = 68;
// Decides when a page goes to two columns; it is no floor. 27 rows make 14 a column, which are 51
// high.
constexpr float kMinRowHeight = 54;
constexpr float kWidePanelWidth = 1500;
constexpr glm::vec4 kPanel{0.08f, 0.1f, 0.16f, 0.97f};
constexpr glm::vec4 kButton{0.99f, 0.97f, 0.92f, 1};
constexpr glm::vec4 kInk{0.16f, 0.18f, 0.24f, 1};
constexpr glm::vec4 kTextShadow{0.0f, 0.0f, 0.0f, 0.55f};

// Text takes no raycasts, so a press on a button's caption reaches the button's card instead of
// stopping at the text.
ph::ui::Text& AddText(ph::Node& node, std::string text, float size, const glm::vec4& color) {
  auto& t = node.AddComponent<ph::ui::Text>(std::move(text), size, color);
  t.SetRaycastTarget(false);
  return t;
}

// A light card with a dark caption; clicks call `onClick`.
ph::ui::Text& AddButton(ph::Node& parent, const std::string& name, const std::string& caption,
                        const glm::vec2& anchor, const glm::vec2& pivot, const glm::vec2& at,
                        const glm::vec2& size, float fontSize, std::function<void()> onClick) {
  auto& rect = ph::ui::CreateElement(parent, name);
  rect.Place(anchor, pivot, at, size);
  ph::Node& node = rect.GetNode();
  node.AddComponent<ph::ui::Image>(kButton);
  node.AddComponent<ph::ui::ShadowEffect>(glm::vec4(0, 0, 0, 0.35f), glm::vec2(0, -6));
  auto& button = node.AddComponent<ph::ui::Button>();
  node.AddComponent<ButtonClickImpact>();
  button.OnClick().Subscribe(std::move(onClick)).Release();
  auto& text =
      AddText(ph::ui::CreateElement(node, "Caption").Stretch().GetNode(), caption, fontSize, kInk);
  text.SetBold(true);
  return text;
}

// The offsets, sizes and font sizes of the buttons here are placeholders. The returned caption
// starts empty; the menu writes the row's value into it.
ph::ui::Text& BuildRow(PauseMenu::Page, ph::Node& node, size_t index, const PauseMenuRow& row,
                       PauseMenu& menu) {
  // Placed and sized by LayOutRows.
  ph::Node& rowNode =
      ph::ui::CreateElement(node, "Row" + std::to_string(index) + " " + row.label).GetNode();
  AddText(ph::ui::CreateElement(rowNode, "Label").GetNode(), row.label, 36, glm::vec4(1))
      .SetAlignment(ph::ui::TextAnchor::MiddleLeft);
  // The handlers keep a reference and their own copy of the label, as `row` is only lent for this
  // call. They go through the menu, not row.onClick, so that it can refresh every row's value
  // afterwards.
  ph::Ref<PauseMenu> menuRef(menu);
  const std::string label = row.label;
  if (row.onStep) {
    // The delta is copied into each handler, since the tuples last only as long as the loop.
    for (const auto& [name, caption, delta] :
         {std::tuple{PauseMenu::kLessButton, "-", -1}, std::tuple{PauseMenu::kMoreButton, "+", 1}})
      AddButton(rowNode, name, caption, {1, 0.5f}, {1, 0.5f}, {0, 0}, {54, 54}, 40,
                [menuRef, label, delta = delta] {
                  if (auto* m = menuRef.Get()) m->StepRow(label, delta);
                });
  }
  return AddButton(rowNode, "Value", "", {1, 0.5f}, {1, 0.5f}, {0, 0}, {340, 54}, 32,
                   [menuRef, label] {
                     if (auto* m = menuRef.Get()) m->ClickRow(label);
                   });
}

// The rows of a page from under its title down to above Back: one column of rows up to
// kRowHeight high, or two columns (in a wider panel) when one would squeeze them below
// kMinRowHeight, as the controls page with every action does.
void LayOutRows(ph::Ref<ph::ui::RectTransform> panel, PauseMenu::Page,
                const std::vector<ph::Node*>& rows, bool shown) {
  constexpr float kTop = 145, kBottom = 140;
  const float room = kPanelSize.y - kTop - kBottom;
  // An empty page counts as one row, which keeps the divisions below away from zero.
  const auto n = static_cast<float>(std::max<size_t>(rows.size(), 1));
  // The room is 1000 - 145 - 140 = 715: 13 rows get 55 each and stay in one column, 14 would get
  // 51 and go to two.
  const int columns = room / n < kMinRowHeight ? 2 : 1;
  // Rounded up so that an odd count fits: 15 rows stand 8 on the left and 7 on the right.
  const float perColumn = std::ceil(n / static_cast<float>(columns));
  // Up to 10 rows keep the full 68 and leave room below them; 11 shrink to 65.
  const float height = std::min(kRowHeight, room / perColumn);
  const float panelWidth = columns == 2 ? kWidePanelWidth : kPanelSize.x;
  // Rows may be added to a page that is not on screen, and that must not resize the panel around
  // the one that is. Setting both widths also narrows the panel again after a two-column page.
  if (auto* p = panel.Get(); p && shown) p->SetSizeDelta({panelWidth, kPanelSize.y});
  // Leaves 50 at each side and 40 between columns: 900 - 100 = 800 for one column, (1500 - 100 -
  // 40) / 2 = 680 for each of two.
  const float columnWidth =
      (panelWidth - 100 - 40 * static_cast<float>(columns - 1)) / static_cast<float>(columns);
  const float font = std::clamp(height * 0.55f, 26.0f, 36.0f);
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto column = static_cast<float>(i / static_cast<size_t>(perColumn));
    const auto line = static_cast<float>(i % static_cast<size_t>(perColumn));
    // Measured from the page's middle: columns 680 wide are centred at -360 and 360, which leaves
    // 40 between them.
    const float x = columns == 1 ? 0 : (column == 0 ? -1 : 1) * (columnWidth + 40) * 0.5f;
    rows[i]->GetComponent<ph::ui::RectTransform>()->Place(
        {0.5f, 1}, {0.5f, 1}, {x, -kTop - height * line}, {columnWidth, height - 10});
    if (ph::Node* label = rows[i]->FindChild("Label")) {
      label->GetComponent<ph::ui::RectTransform>()->Place({0, 0.5f}, {0, 0.5f}, {0, 0},
                                                          {columnWidth * 0.55f, height - 10});
      label->GetComponent<ph::ui::Text>()->SetFontSize(font);
    }
    // A stepping row: "-", the value and "+" share the value's room, the value in the middle.
    const float button = height - 14, gap = 8;
    ph::Node* less = rows[i]->FindChild(PauseMenu::kLessButton);
    ph::Node* more = rows[i]->FindChild(PauseMenu::kMoreButton);
    const bool steps = less && more;
    // The value's side takes 0.42 of the width, next to the label's 0.55. For an 800 wide column
    // and rows 68 high that is 336, or 212 once two buttons of 54 and their gaps of 8 are taken
    // off.
    const float valueWidth = columnWidth * 0.42f - (steps ? 2 * (button + gap) : 0);
    if (ph::Node* value = rows[i]->FindChild("Value")) {
      auto* rect = value->GetComponent<ph::ui::RectTransform>();
      rect->SetAnchoredPosition({steps ? -(button + gap) : 0, 0});
      rect->SetSizeDelta({valueWidth, button});
      value->FindChild("Caption")->GetComponent<ph::ui::Text>()->SetFontSize(font - 4);
    }
    if (steps) {
      more->GetComponent<ph::ui::RectTransform>()->SetSizeDelta({button, button});
      auto* lessRect = less->GetComponent<ph::ui::RectTransform>();
      // Offsets run left from the row's right edge, where "+" stands. With the same numbers "-"
      // ends at -62 - 212 - 8 = -282 and starts at -336, just filling the value's side.
      lessRect->SetAnchoredPosition({-(button + gap) - valueWidth - gap, 0});
      lessRect->SetSizeDelta({button, button});
      for (ph::Node* b : {less, more})
        b->FindChild("Caption")->GetComponent<ph::ui::Text>()->SetFontSize(font + 4);
    }
  }
}

// The rows keep the engine by reference, so it must outlive the menu. They store no state: each
// value is read from the live setting.
void AddBuiltInRows(PauseMenu& menu, ph::Engine& engine) {
  menu.AddSettingsRow({"Sound", [] { return SoundOn() ? "On" : "Off"; },
                       [&engine] { SetSoundOn(engine, !SoundOn()); }});
  menu.AddSettingsRow({"Vibration", [] { return VibrationOn() ? "On" : "Off"; },
                       [&engine] { SetVibrationOn(engine, !VibrationOn()); }});
  menu.AddSettingsRow({"Game speed",
                       [&engine] { return GameSpeedLabel(engine.System<ph::GameSpeed>().Speed()); },
                       [&engine] {
                         auto& speed = engine.System<ph::GameSpeed>();
                         const auto& all = ph::GameSpeed::kSpeeds;
                         // Finds the current speed's place and takes the next one, the last
                         // wrapping to the first: in a list of three, index 2 gives 3 % 3 = 0.
                         size_t i = 0;
                         while (i < all.size() && all[i] != speed.Speed()) ++i;
                         speed.SetSpeed(all[(i + 1) % all.size()]);
                       }});
}

// A page of rows under a title, with a button back to the page it came from.
ph::Node& BuildListPage(ph::Node& panel, const std::string& name, const std::string& title,
                        std::function<void()> back) {
  ph::Node& page = ph::ui::CreateElement(panel, name).Stretch().GetNode();
  auto& titleRect = ph::ui::CreateElement(page, "Title");
  titleRect.Place({0.5f, 1}, {0.5f, 1}, {0, -30}, {800, 110});
  AddText(titleRect.GetNode(), title, 72, glm::vec4(1)).SetBold(true);
  AddButton(page, "Back", "Back", {0.5f, 0}, {0.5f, 0}, {0, 30}, {360, 96}, 44, std::move(back));
  return page;
}

// Hangs from the canvas root and not from the content, so hiding the menu leaves it on screen.
ph::ui::Text& BuildSpeedReadout(ph::Node& root) {
  auto& rect = ph::ui::CreateElement(root, "GameSpeed");
  rect.Place({1, 1}, {1, 1}, {-36, -36}, {300, 80});
  auto& text = AddText(rect.GetNode(), "", 52, glm::vec4(1));
  text.SetBold(true);
  text.SetAlignment(ph::ui::TextAnchor::MiddleRight);
  rect.GetNode().AddComponent<ph::ui::ShadowEffect>(kTextShadow, glm::vec2(3, -4));
  rect.GetNode().AddComponent<GameSpeedView>().SetText(ph::Ref<ph::ui::Text>(text));
  return text;
}

}  // namespace

// Any speed but 2 and 4 reads as "x1", so a new speed needs its own case. The results are
// literals, and callers may keep the pointer.
const char* GameSpeedLabel(int speed) {
  switch (speed) {
    case 2:
      return "x2";
    case 4:
      return "x4";
    default:
      return "x1";
  }
}

PauseMenu& BuildPauseMenu(ph::Engine& engine) {
  ph::ui::Canvas& canvas = ph::ui::Canvas::Create(engine, "PauseMenu");
  canvas.SetSortOrder(kSortOrder);
  ph::Node& root = canvas.GetNode();
  ph::ui::Text& readout = BuildSpeedReadout(root);

  // The dimmed screen is a raycast target: while the menu is open no press reaches the HUD
  // or steers the player.
  ph::Node& content = ph::ui::CreateElement(root, "Content").Stretch().GetNode();
  content.AddComponent<ph::ui::Image>(glm::vec4(0, 0, 0, 0.55f));
  auto& panelRect = ph::ui::CreateElement(content, "Panel");
  panelRect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPanelSize);
  ph::Node& panel = panelRect.GetNode();
  panel.AddComponent<ph::ui::Image>(kPanel);
  panel.AddComponent<ph::ui::ShadowEffect>(glm::vec4(0, 0, 0, 0.4f), glm::vec2(0, -10));
  content.AddComponent<PanelBesideReadout>().Set(ph::Ref<ph::ui::RectTransform>(panelRect),
                                                 ph::Ref<ph::ui::Text>(readout));

  // Sits on the root, because the content is switched off while the menu is closed and would take
  // the component with it.
  auto& menu = root.AddComponent<PauseMenu>();
  ph::Ref<PauseMenu> menuRef(menu);
  // Wraps an action as a click handler that does nothing once the menu is gone. Actions are plain
  // function pointers, so the lambdas passed in cannot capture.
  auto onMenu = [menuRef](void (*action)(PauseMenu&)) {
    return [menuRef, action] {
      if (auto* m = menuRef.Get()) action(*m);
    };
  };

  ph::Node& mainPage = ph::ui::CreateElement(panel, "MainPage").Stretch().GetNode();
  auto& title = ph::ui::CreateElement(mainPage, "Title");
  title.Place({0.5f, 1}, {0.5f, 1}, {0, -50}, {800, 120});
  AddText(title.GetNode(), "Paused", 84, glm::vec4(1)).SetBold(true);
  const glm::vec2 top{0.5f, 1};
  AddButton(mainPage, "Resume", "Resume", top, top, {0, -240}, kPageButtonSize, 52,
            onMenu([](PauseMenu& m) { m.Close(); }));
  AddButton(mainPage, "SettingsButton", "Settings", top, top, {0, -400}, kPageButtonSize, 52,
            onMenu([](PauseMenu& m) { m.ShowPage(PauseMenu::Page::Settings); }));
  AddButton(mainPage, "Quit", "Quit", top, top, {0, -560}, kPageButtonSize, 52,
            onMenu([](PauseMenu& m) { m.Quit(); }));
  auto& hint = ph::ui::CreateElement(mainPage, "Hint");
  hint.Place({0.5f, 0}, {0.5f, 0}, {0, 36}, {800, 100});
  AddText(hint.GetNode(), "Esc / Start: back to the park\nArrows, Enter / A: choose", 32,
          glm::vec4(1, 1, 1, 0.7f));

  ph::Node& settingsPage =
      BuildListPage(panel, "SettingsPage", "Settings",
                    onMenu([](PauseMenu& m) { m.ShowPage(PauseMenu::Page::Main); }));
  // This page lies one level below the settings, so its Back leads there and not to the main page.
  ph::Node& controlsPage =
      BuildListPage(panel, "ControlsPage", "Controls",
                    onMenu([](PauseMenu& m) { m.ShowPage(PauseMenu::Page::Settings); }));

  menu.SetContent(ph::Ref<ph::Node>(content));
  menu.SetPageNode(PauseMenu::Page::Main, ph::Ref<ph::Node>(mainPage));
  menu.SetPageNode(PauseMenu::Page::Settings, ph::Ref<ph::Node>(settingsPage));
  menu.SetPageNode(PauseMenu::Page::Controls, ph::Ref<ph::Node>(controlsPage));
  menu.SetRowBuilder(BuildRow);
  ph::Ref<ph::ui::RectTransform> panelRef(panelRect);
  menu.SetRowLayout([panelRef](PauseMenu::Page page, const std::vector<ph::Node*>& rows,
                               bool shown) { LayOutRows(panelRef, page, rows, shown); });
  AddBuiltInRows(menu, engine);
  content.SetActive(false);
  return menu;
}

}  // namespace ui
