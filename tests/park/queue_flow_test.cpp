#include "park/queue_flow.h"

#include <gtest/gtest.h>

namespace park {
namespace {

TEST(QueueFlowTest, CountsOnlyTheLastMinute) {
  QueueFlow flow;
  flow.Start(0, false, true);
  for (double t : {1.0, 10.0, 10.0, 59.0}) flow.Added(t);
  flow.Removed(30);
  EXPECT_EQ(flow.AddedInWindow(59), 4);
  EXPECT_EQ(flow.RemovedInWindow(59), 1);
  // An event exactly a minute old has left the window.
  EXPECT_EQ(flow.AddedInWindow(70), 1);
  EXPECT_EQ(flow.AddedInWindow(69.99), 3);
  EXPECT_EQ(flow.RemovedInWindow(90), 0);
  // Older events are forgotten as new ones come, without changing the answers.
  flow.Added(200);
  EXPECT_EQ(flow.AddedInWindow(200), 1);
}

TEST(QueueFlowTest, FullAndEmptySecondsClipToTheWindow) {
  QueueFlow flow;
  flow.Start(0, false, true);  // empty 0..10
  struct Case {
    double now, full, empty;
  };
  // In time order, as the game asks: each change, then what a later moment reads.
  auto expect = [&flow](const Case& c) {
    EXPECT_DOUBLE_EQ(flow.FullSeconds(c.now), c.full) << c.now;
    EXPECT_DOUBLE_EQ(flow.EmptySeconds(c.now), c.empty) << c.now;
  };
  flow.StateIs(10, false, false);  // in between 10..20
  expect({15, 0, 10});
  flow.StateIs(20, true, false);   // full 20..50
  flow.StateIs(50, false, false);  // in between 50..80
  expect({50, 30, 10});
  expect({65, 30, 5});
  flow.StateIs(80, false, true);  // empty from 80 on
  expect({90, 20, 10});
  expect({110, 0, 30});
  expect({200, 0, 60});
}

TEST(QueueFlowTest, OnlyTheLastStateOfAMomentLasts) {
  QueueFlow flow;
  flow.Start(0, false, false);
  // Added and taken again in one frame: it never stood full.
  flow.StateIs(5, true, false);
  flow.StateIs(5, false, false);
  // A repeated state is no change.
  flow.StateIs(8, false, false);
  flow.StateIs(10, true, false);
  flow.StateIs(12, true, false);
  EXPECT_DOUBLE_EQ(flow.FullSeconds(20), 10);
  EXPECT_DOUBLE_EQ(flow.EmptySeconds(20), 0);
  // A queue without room (no slots) is full and empty at once.
  QueueFlow none;
  none.Start(0, true, true);
  EXPECT_DOUBLE_EQ(none.FullSeconds(7), 7);
  EXPECT_DOUBLE_EQ(none.EmptySeconds(7), 7);
}

}  // namespace
}  // namespace park
