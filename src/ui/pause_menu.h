#pragma once
// PauseMenu: the menu over the game that Esc (or a gamepad's Start) opens. Opening it pauses
// the game clock (ph::GameSpeed); Resume closes it and the game goes on from where it stood.
// Its pages: the main one (Resume, Settings, Quit), the settings and the key bindings, each
// of the last two a list of rows.
//
// A row is a label and a value button; a click on the button calls the row's action, and
// every row's value is read again when a page opens and after any click, so a row only says
// how to show and change one setting:
//
//   menu.AddSettingsRow({"UI scale", [] { return Percent(scale); }, [] { NextScale(); }});
//
// A row that also steps (a volume) has a "-" and a "+" button either side of its value for the
// pointer; the keys step the highlighted row (StepSelected) instead of stopping on them.
//
// Without a mouse: MoveSelection steps a highlight over the page's buttons, top to bottom,
// ClickSelected clicks the highlighted one, Back goes a page back (or resumes from the main
// page); the app maps the arrow keys, Enter and Backspace and a controller's d-pad, A and B
// onto them.
//
// Nothing here is animated: tweens run on the scaled clock, which stands still in the menu.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph {
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace ph

namespace ui {

struct PauseMenuRow {
  std::string label;
  // What the value button shows now ("On", "x2", "W / Up" ...).
  std::function<std::string()> value;
  // A click on the value button (none for a row that steps).
  std::function<void()> onClick;
  // Optional: a step down (-1) or up (+1), by its "-" and "+" buttons or the left and right keys.
  // On such a row a click on the value (Enter, A) is one step up, which stops at the top rather
  // than wrap round: a player pressing Enter on "Master volume" at 100 % does not expect silence.
  std::function<void(int)> onStep = {};
};

class PauseMenu : public ph::Component {
 public:
  enum class Page { Main, Settings, Controls };

  // Opens on the main page and pauses the game; closing resumes it.
  void Open();
  void Close();
  void Toggle();
  bool IsOpen() const { return _open; }
  Page CurrentPage() const { return _page; }
  void ShowPage(Page page);

  // Adds a row at the bottom of a page's list; rows may be added at any time.
  void AddRow(Page page, PauseMenuRow row);
  void AddSettingsRow(PauseMenuRow row) { AddRow(Page::Settings, std::move(row)); }
  size_t RowCount(Page page) const;
  // Clicks the value button of the row with this label, as the pointer would; false if none.
  bool ClickRow(const std::string& label);
  // The value a row shows now ("" for an unknown label).
  std::string RowValue(const std::string& label) const;
  // Reads every row's value again (a setting changed from elsewhere, a key pressed).
  void RefreshRows();

  void MoveSelection(int delta);
  bool ClickSelected();
  // Steps the highlighted row by `delta`; false when it does not step.
  bool StepSelected(int delta);
  // Steps the row with this label, as its "-" or "+" would; false if none steps.
  bool StepRow(const std::string& label, int delta);
  void Back();
  // The highlighted button's node (null when the page has none).
  ph::Node* Selected() const;

  // Quit was chosen; the application ends the run.
  ph::Event<>& OnQuit() { return _onQuit; }
  void Quit() { _onQuit.Raise(); }

  // Scene wiring (the builder).
  void SetContent(ph::Ref<ph::Node> content) { _content = content; }
  void SetPageNode(Page page, ph::Ref<ph::Node> node);
  // A row's widgets are made by this function under its page (index: its place in the
  // page's list), with the "-" and "+" buttons when the row steps; it returns the value
  // button's text.
  using RowBuilder = std::function<ph::ui::Text&(Page page, ph::Node& node, size_t index,
                                                 const PauseMenuRow& row, PauseMenu& menu)>;
  // Places a page's rows (the row builder's nodes, in order) to fit the page however many
  // there are; called after each row added and when the page is shown.
  using RowLayout = std::function<void(Page page, const std::vector<ph::Node*>& rows, bool shown)>;
  void SetRowBuilder(RowBuilder builder) { _rowBuilder = std::move(builder); }
  void SetRowLayout(RowLayout layout) { _rowLayout = std::move(layout); }

  // The names of a stepping row's "-" and "+" buttons, which the row builder makes.
  static constexpr const char* kLessButton = "Less";
  static constexpr const char* kMoreButton = "More";

 private:
  static constexpr size_t kPageCount = 3;
  struct BuiltRow {
    Page page;
    PauseMenuRow row;
    ph::Ref<ph::ui::Text> valueText;
    ph::Ref<ph::Node> node;  // the row's own, found above the value text
  };
  void LayOut(Page page);

  ph::Ref<ph::Node> _content;
  ph::Ref<ph::Node> _pages[kPageCount];
  RowBuilder _rowBuilder;
  RowLayout _rowLayout;
  std::vector<BuiltRow> _rows;
  std::vector<ph::ui::Button*> PageButtons() const;
  void ShowSelection();

  bool _open = false;
  Page _page = Page::Main;
  size_t _selected = 0;
  ph::Event<> _onQuit;
};

}  // namespace ui
