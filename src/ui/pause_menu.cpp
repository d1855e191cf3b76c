/*
 * Runs the pause menu as a small state machine: an open flag tied to the game's pause, the current
 * page, and a selected index into that page's buttons. Rows are kept as data with optional
 * callbacks, while injected functions build and lay out their nodes. The button list is gathered
 * and sorted afresh for each use, so the index is checked against it every time. Changes made
 * through rows end in RefreshRows, which asks every row for its value again.
 */
#include "ui/pause_menu.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_speed.h"
#include "platform/core/node.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace ui {

namespace {
// Laid over the highlighted button's card: a warm yellow.
constexpr glm::vec4 kSelectedTint{1.0f, 0.82f, 0.35f, 1.0f};
}  // namespace

// The early return keeps pause calls paired with Close. Each opening starts on the main page,
// whatever page was showing at the last close.
void PauseMenu::Open() {
  if (_open) return;
  _open = true;
  GetEngine().System<ph::GameSpeed>().SetPaused(true);
  if (auto* content = _content.Get()) content->SetActive(true);
  ShowPage(Page::Main);
}

void PauseMenu::Close() {
  if (!_open) return;
  _open = false;
  if (auto* content = _content.Get()) content->SetActive(false);
  GetEngine().System<ph::GameSpeed>().SetPaused(false);
}

void PauseMenu::Toggle() {
  if (_open) {
    Close();
  } else {
    Open();
  }
}

void PauseMenu::ShowPage(Page page) {
  _page = page;
  for (size_t i = 0; i < kPageCount; ++i)
    if (auto* node = _pages[i].Get()) node->SetActive(i == static_cast<size_t>(page));
  _selected = 0;
  // Rows are laid out before the selection is drawn, because PageButtons orders the buttons by
  // their place on the screen.
  LayOut(page);
  ShowSelection();
  RefreshRows();
}

void PauseMenu::LayOut(Page page) {
  if (!_rowLayout) return;
  std::vector<ph::Node*> rows;
  for (const BuiltRow& r : _rows)
    if (r.page == page)
      if (ph::Node* n = r.node.Get()) rows.push_back(n);
  // The last argument tells the layout whether this page is the current one; AddRow may lay out a
  // page that is not.
  _rowLayout(page, rows, page == _page);
}

std::vector<ph::ui::Button*> PauseMenu::PageButtons() const {
  ph::Node* node = _pages[static_cast<size_t>(_page)].Get();
  if (!node) return {};
  std::vector<ph::ui::Button*> buttons = node->GetComponentsInChildren<ph::ui::Button>();
  // The keys step a row themselves: its "-" and "+" are the pointer's.
  std::erase_if(buttons, [](const ph::ui::Button* b) {
    const std::string& name = b->GetNode().Name();
    return name == kLessButton || name == kMoreButton;
  });
  // As they stand on the screen, whatever order they were made in: down the left column, down
  // the right one, then down the middle (a page's own buttons, Back). A one-column page's values
  // all stand right of the middle.
  const auto* pageRect = node->GetComponent<ph::ui::RectTransform>();
  const ph::Rect page = pageRect ? pageRect->ScreenRect() : ph::Rect{};
  const float middle = page.x + page.width * 0.5f, band = page.width * 0.05f;
  // For a page 1000 wide starting at x = 0, the middle is 500 and the band 50: centres below 450
  // sort as left, above 550 as right, and the rest last. The top edge is negated so that higher
  // buttons come first.
  auto place = [&](const ph::ui::Button* b) {
    const auto* rect = b->GetNode().GetComponent<ph::ui::RectTransform>();
    const ph::Rect r = rect ? rect->ScreenRect() : ph::Rect{};
    const float centre = r.x + r.width * 0.5f;
    const int column = centre < middle - band ? 0 : centre > middle + band ? 1 : 2;
    return std::pair(column, -(r.y + r.height));
  };
  std::stable_sort(buttons.begin(), buttons.end(),
                   [&](const auto* a, const auto* b) { return place(a) < place(b); });
  return buttons;
}

void PauseMenu::ShowSelection() {
  const auto buttons = PageButtons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    ph::ui::ColorTint colors = buttons[i]->Colors();
    colors.normal = i == _selected ? kSelectedTint : glm::vec4(1.0f);
    buttons[i]->SetColors(colors);
  }
}

void PauseMenu::MoveSelection(int delta) {
  const auto buttons = PageButtons();
  if (buttons.empty()) return;
  const auto n = static_cast<long>(buttons.size());
  // The second modulo wraps negative steps: with 4 buttons, index 0 and delta -1, -1 % 4 + 4 gives
  // 3, the last button.
  _selected = static_cast<size_t>(((static_cast<long>(_selected) + delta) % n + n) % n);
  ShowSelection();
}

bool PauseMenu::ClickSelected() {
  const auto buttons = PageButtons();
  if (_selected >= buttons.size()) return false;
  ph::ui::Button* button = buttons[_selected];
  if (!button->IsInteractable()) return false;
  button->OnPointerClick();
  return true;
}

// Finds the row whose node is the direct parent of the selected button; returns false when that
// row has no step or the button belongs to no row.
bool PauseMenu::StepSelected(int delta) {
  const ph::Node* selected = Selected();
  if (!selected) return false;
  for (const BuiltRow& r : _rows) {
    if (!r.row.onStep || r.page != _page || !r.node) continue;
    if (selected->Parent() != r.node.Get()) continue;
    return StepRow(r.row.label, delta);
  }
  return false;
}

bool PauseMenu::StepRow(const std::string& label, int delta) {
  for (const BuiltRow& r : _rows) {
    if (r.row.label != label || !r.row.onStep) continue;
    // Copied for the same reason as the action in ClickRow: growing _rows would move the function
    // while it runs. Returning straight after also keeps the loop off stale iterators.
    const auto step = r.row.onStep;
    step(delta);
    RefreshRows();
    return true;
  }
  return false;
}

ph::Node* PauseMenu::Selected() const {
  const auto buttons = PageButtons();
  return _selected < buttons.size() ? &buttons[_selected]->GetNode() : nullptr;
}

void PauseMenu::Back() {
  switch (_page) {
    case Page::Main:
      Close();
      break;
    case Page::Settings:
      ShowPage(Page::Main);
      break;
    case Page::Controls:
      ShowPage(Page::Settings);
      break;
  }
}

void PauseMenu::SetPageNode(Page page, ph::Ref<ph::Node> node) {
  _pages[static_cast<size_t>(page)] = node;
}

// A row is stored even without a builder or page node; it then has no text to refresh but still
// answers ClickRow and RowValue by its label. RowCount is taken before the row is stored, so the
// builder gets a zero-based index.
void PauseMenu::AddRow(Page page, PauseMenuRow row) {
  BuiltRow built{page, std::move(row), {}, {}};
  ph::Node* node = _pages[static_cast<size_t>(page)].Get();
  if (_rowBuilder && node) {
    ph::ui::Text& value = _rowBuilder(page, *node, RowCount(page), built.row, *this);
    built.valueText = ph::Ref<ph::ui::Text>(value);
    // The row is the page's child that holds the value.
    for (ph::Node* n = &value.GetNode(); n; n = n->Parent())
      if (n->Parent() == node) built.node = ph::Ref<ph::Node>(*n);
  }
  _rows.push_back(std::move(built));
  LayOut(page);
  ShowSelection();
  RefreshRows();
}

size_t PauseMenu::RowCount(Page page) const {
  size_t n = 0;
  for (const BuiltRow& r : _rows) n += r.page == page;
  return n;
}

bool PauseMenu::ClickRow(const std::string& label) {
  for (size_t i = 0; i < _rows.size(); ++i) {
    if (_rows[i].row.label != label) continue;
    // A click on a stepping row counts as one step forward, and its onClick is not called.
    if (_rows[i].row.onStep) return StepRow(label, 1);
    // The action may add rows: call a copy.
    const auto action = _rows[i].row.onClick;
    if (action) action();
    RefreshRows();
    return true;
  }
  return false;
}

std::string PauseMenu::RowValue(const std::string& label) const {
  for (const BuiltRow& r : _rows)
    if (r.row.label == label) return r.row.value ? r.row.value() : "";
  return "";
}

void PauseMenu::RefreshRows() {
  for (BuiltRow& r : _rows)
    if (auto* text = r.valueText.Get()) text->SetText(r.row.value ? r.row.value() : "");
}

}  // namespace ui
