// Whole rounds played through, their world labels looked at every frame as a player would see
// them once the HUD has laid them out: no two shown labels overlap, none lies under a panel
// of the HUD or is cut at an edge of the screen, and none but the goal arrow and the upgrade
// stations' labels (which keep to the screen by design) shows while its point is off the
// screen (a pile out of view left its amount pinned to a corner), and no station's label hides
// a queue's slot marks or an attendant; a count stands no farther than its size from its point,
// and a station well out of view shows no label at the edge; at the UI's own size, at 150 % and
// at 200 % (where the upgrade panel is wider than the screen and can leave a label no room).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game_runs.h"
#include "park/customer_queue.h"
#include "park/upgrade_man.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui/above_target_display.h"
#include "ui/arrow_indicator.h"
#include "ui/counter_view.h"
#include "ui/label_layout.h"

namespace {

using namespace app_test;
using Box = ui::LabelLayout::Box;

struct Tally {
  int frames = 0;
  int labelsSeen = 0;  // summed over frames
  int overlaps = 0;
  int underPanels = 0;
  int cut = 0;
  int pinned = 0;
  int overMarks = 0;
  int overAttendants = 0;
  int farFromPoint = 0;
  int wellOutOfView = 0;
  int panelsMissing = 0;  // frames the check could not find every panel
  std::string first;
  // Frames in a row each label has shown for a point off the screen: the first frame of a
  // scene places a label before the camera has taken its place, and that frame is let pass.
  std::map<const ph::Node*, int> offScreenFrames;
  // The same for a count standing far from its point (it has not yet taken the camera's move).
  std::map<const ph::Node*, int> farFrames;
  void Fault(int& count, const std::string& what, int frame) {
    if (count++ == 0 && first.empty()) first = what + " at frame " + std::to_string(frame);
  }
};

// The label's full-size rectangle (a label growing in overshoots its size for a moment).
Box FullBox(const ph::ui::RectTransform& rect) {
  const glm::vec2 at = ph::ui::Apply(rect.LocalToCanvas(), glm::vec2(0.0f));
  const glm::vec2 min = at - rect.Pivot() * rect.Size();
  return {min, min + rect.Size()};
}

void Look(ph::Engine& engine, Tally& t) {
  auto& uiSystem = engine.System<ph::ui::UiSystem>();
  uiSystem.UpdateLayout();  // as the draw of this frame would
  ph::ui::Canvas* hud = nullptr;
  for (ph::ui::Canvas* c : uiSystem.Canvases())
    if (c->GetNode().Name() == "HUD") hud = c;
  if (!hud) return;
  ph::Node* views = hud->GetNode().FindChild("WorldViews");
  ph::Node* safe = hud->GetNode().FindChild("SafeArea");
  if (!views || !safe) return;
  ++t.frames;
  // The HUD's own panels, and the game speed on the pause menu's canvas.
  std::vector<const ph::Node*> panelNodes = {safe->FindChild("MoneyCounter"),
                                             safe->FindChild("Settings")};
  for (ph::ui::Canvas* c : uiSystem.Canvases())
    if (c->GetNode().Name() == "PauseMenu")
      panelNodes.push_back(c->GetNode().FindChild("GameSpeed"));
  std::vector<Box> panels;
  for (const ph::Node* p : panelNodes) {
    if (!p || !p->ActiveInHierarchy()) continue;
    const ph::Rect r = p->GetComponent<ph::ui::RectTransform>()->ScreenRect();
    panels.push_back({hud->ScreenToCanvasPoint({r.x, r.y}),
                      hud->ScreenToCanvasPoint({r.x + r.width, r.y + r.height})});
  }
  if (panels.size() < 3) ++t.panelsMissing;
  const glm::vec2 screen = hud->Size();
  const int frame = static_cast<int>(engine.GetClock().frameCount);
  // The marks of the bought slots, where the screen shows them.
  std::vector<glm::vec2> marks;
  if (const ph::Camera* camera = ph::Camera::Main())
    for (const park::CustomerQueue* q : engine.FindComponents<park::CustomerQueue>())
      for (int i = 0; i < q->MaxPointsCount(); ++i)
        if (const ph::Node* slot = q->SlotAt(i)) {
          const glm::vec3 v = camera->WorldToViewportPoint(slot->Position());
          if (v.z > 0) marks.push_back(glm::vec2(v) * screen);
        }

  // Each attendant's chest and head.
  std::vector<glm::vec2> attendants;
  if (const ph::Camera* camera = ph::Camera::Main())
    for (const park::UpgradeMan* man : engine.FindComponents<park::UpgradeMan>())
      for (const float height : {1.0f, 1.5f}) {
        const glm::vec3 v =
            camera->WorldToViewportPoint(man->GetNode().Position() + glm::vec3(0, height, 0));
        if (v.z > 0) attendants.push_back(glm::vec2(v) * screen);
      }

  std::vector<Box> shown;
  for (const auto& child : views->Children()) {
    auto* label = child->GetComponent<ui::AboveTargetDisplay>();
    if (!label || !child->ActiveInHierarchy() || !label->IsShown() || !label->OnScreen() ||
        label->CrowdedOut())
      continue;
    ++t.labelsSeen;
    const Box b = FullBox(*label->Rect());
    const std::string name = "\"" + child->Name() + "\"";
    for (const Box& o : shown)
      if (b.Overlaps(o)) t.Fault(t.overlaps, name + " on another label", frame);
    for (const Box& p : panels)
      if (b.Overlaps(p)) t.Fault(t.underPanels, name + " under a panel", frame);
    if (b.min.x < 0 || b.min.y < 0 || b.max.x > screen.x || b.max.y > screen.y)
      t.Fault(t.cut, name + " cut at an edge", frame);
    const bool station = label->Target() && label->Target()->GetComponent<park::UpgradeMan>();
    for (const glm::vec2& m : marks)
      if (station && m.x > b.min.x && m.x < b.max.x && m.y > b.min.y && m.y < b.max.y)
        t.Fault(t.overMarks, name + " over a queue's slot mark", frame);
    for (const glm::vec2& a : attendants)
      if (station && a.x > b.min.x && a.x < b.max.x && a.y > b.min.y && a.y < b.max.y)
        t.Fault(t.overAttendants, name + " over an attendant", frame);
    const bool keepsToTheScreen = dynamic_cast<ui::ArrowIndicator*>(label) || station;
    const bool count = dynamic_cast<ui::CounterView*>(label) || label->StepsBackWhenCrowded();
    if (count && label->Target() && label->GetCamera()) {
      // A count or a pile's amount stands next to its point, no farther than its own size.
      const glm::vec3 v =
          label->GetCamera()->WorldToViewportPoint(label->Target()->Position() + label->Offset());
      const glm::vec2 p = glm::vec2(v) * screen;
      const glm::vec2 out = glm::max(glm::max(b.min - p, p - b.max), glm::vec2(0.0f));
      const glm::vec2 size = b.max - b.min;
      int& streak = t.farFrames[child.get()];
      streak = v.z > 0 && glm::length(out) > std::max(size.x, size.y) + 1.0f ? streak + 1 : 0;
      if (streak > 1) t.Fault(t.farFromPoint, name + " far from its point", frame);
    }
    if (station && label->GetCamera()) {
      const glm::vec3 v =
          label->GetCamera()->WorldToViewportPoint(label->Target()->Position() + label->Offset());
      constexpr float kReach = 0.1f + 1e-3f;
      if (v.z <= 0 || v.x < -kReach || v.x > 1 + kReach || v.y < -kReach || v.y > 1 + kReach)
        t.Fault(t.wellOutOfView, name + " shown at the edge for a station well out of view", frame);
    }
    if (!keepsToTheScreen && label->Target() && label->GetCamera()) {
      const glm::vec3 v =
          label->GetCamera()->WorldToViewportPoint(label->Target()->Position() + label->Offset());
      int& streak = t.offScreenFrames[child.get()];
      streak = (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) ? streak + 1 : 0;
      if (streak > 1) t.Fault(t.pinned, name + " shown for a point off the screen", frame);
    }
    shown.push_back(b);
  }
}

TEST(SliceLabelsTest, LabelsStayApartClearOfThePanelsMarksAndOnTheirPointsThroughWholeRounds) {
  struct Round {
    const char* replay;
    int uiScale;
  };
  for (const Round r : {Round{"earning_round.json", 100}, Round{"ride_round.json", 100},
                        Round{"earning_round.json", 150}, Round{"earning_round.json", 200}}) {
    SCOPED_TRACE(testing::Message() << r.replay << " at " << r.uiScale << " %");
    const fs::path dir = TempDir("labels");
    SeedPastTheTutorial(dir);
    if (std::string(r.replay) == "earning_round.json") SeedBought(dir, {"SpinnerZone"});
    ph::OpenPrefsStore(dir)->SetInt("UiScalePercent", r.uiScale);
    Tally t;
    ASSERT_EQ(RunLookingAtEachFrame(ReplayOptions(dir, r.replay),
                                    [&t](ph::Engine& engine) { Look(engine, t); }),
              0);
    EXPECT_GT(t.frames, 1000);
    EXPECT_GT(t.labelsSeen, t.frames) << "the round shows labels";
    EXPECT_EQ(t.overlaps, 0) << t.first;
    EXPECT_EQ(t.underPanels, 0) << t.first;
    EXPECT_EQ(t.cut, 0) << t.first;
    EXPECT_EQ(t.pinned, 0) << t.first;
    EXPECT_EQ(t.overMarks, 0) << t.first;
    EXPECT_EQ(t.overAttendants, 0) << t.first;
    EXPECT_EQ(t.farFromPoint, 0) << t.first;
    EXPECT_EQ(t.wellOutOfView, 0) << t.first;
    EXPECT_EQ(t.panelsMissing, 0);
    fs::remove_all(dir);
  }
}

}  // namespace
