#include "ui/pause_menu.h"

#include "platform/core/engine.h"
#include "platform/core/game_speed.h"
#include "platform/core/node.h"
#include "platform/ui/text.h"

namespace ui {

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
  RefreshRows();
}

void PauseMenu::SetPageNode(Page page, ph::Ref<ph::Node> node) {
  _pages[static_cast<size_t>(page)] = node;
}

void PauseMenu::AddRow(Page page, PauseMenuRow row) {
  BuiltRow built{page, std::move(row), {}};
  ph::Node* node = _pages[static_cast<size_t>(page)].Get();
  if (_rowBuilder && node)
    built.valueText =
        ph::Ref<ph::ui::Text>(_rowBuilder(page, *node, RowCount(page), built.row.label, *this));
  _rows.push_back(std::move(built));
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
