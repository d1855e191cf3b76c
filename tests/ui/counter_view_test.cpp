/*
 * Builds counters from the HUD's template under the views container and checks that new counts and
 * icons reach the right elements. No frame is stepped, so an update has to show as soon as its
 * call returns.
 */
#include "ui/counter_view.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "ui/hud_builder.h"
#include "ui_test_fixture.h"

namespace ui {
namespace {

class CounterViewTest : public uitest::UiTestFixture {
 protected:
  CounterView& Make(const std::string& name) {
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
    ph::Node& root = engine->Instantiate(CounterViewTemplate(name), glm::vec3(0),
                                         glm::quat(1, 0, 0, 0), &Views());
    return *root.GetComponent<CounterView>();
  }
};

TEST_F(CounterViewTest, UpdateTextShowsCurrentSlashMaximumInPlainDecimal) {
  CounterView& view = Make("QueueCounter");
  ASSERT_NE(view.CountDisplay(), nullptr);
  const struct {
    int current, max;
    const char* text;
  } cases[] = {
      {3, 10, "3/10"},   {0, 0, "0/0"},
      {10, 10, "10/10"}, {12000, 99999, "12000/99999"},  // no money abbreviation here
      {-1, 5, "-1/5"},   {INT_MAX, INT_MIN, "2147483647/-2147483648"},
  };
  // One view serves all the cases, so each update must replace the text before it. Negative
  // numbers and a maximum below the current count are written as they come.
  for (const auto& c : cases) {
    view.UpdateText(c.current, c.max);
    EXPECT_EQ(view.CountDisplay()->GetText(), c.text);
  }
}

TEST_F(CounterViewTest, UpdateIconReplacesOnlyThisViewsIcon) {
  CounterView& crowd = Make("CrowdCounter");
  CounterView& queue = Make("QueueCounter");
  // Sprites are compared by pointer, so a change that reached both counters through something they
  // share would show here.
  const ph::ui::SpritePtr before = queue.Icon()->GetSprite();
  auto ticket = std::make_shared<ph::ui::Sprite>();
  ticket->name = "ticket";
  crowd.UpdateIcon(ticket);
  EXPECT_EQ(crowd.Icon()->GetSprite(), ticket);
  EXPECT_EQ(queue.Icon()->GetSprite(), before);
}

}  // namespace
}  // namespace ui
