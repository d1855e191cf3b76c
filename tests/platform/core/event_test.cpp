/*
 * Checks the order in which an event calls its handlers, and what its subscription tokens do when
 * dropped, changed during a raise, or kept longer than the event.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/event.h"

namespace {

TEST(EventTest, RaisesInOrderAndTokensUnsubscribe) {
  ph::Event<int> e;
  std::vector<int> got;
  auto a = e.Subscribe([&](int v) { got.push_back(v); });
  auto b = e.Subscribe([&](int v) { got.push_back(v * 10); });
  e.Raise(1);
  b.Unsubscribe();
  e.Raise(2);
  {
    // The token ends its subscription at the closing brace, so the next raise adds no -3.
    auto scoped = e.Subscribe([&](int v) { got.push_back(-v); });
  }
  e.Raise(3);
  EXPECT_EQ(got, (std::vector<int>{1, 10, 2, 3}));
}

TEST(EventTest, HandlersMayChangeSubscriptionsWhileRaised) {
  ph::Event<> e;
  std::vector<char> got;
  ph::Subscription second, added;
  auto first = e.Subscribe([&] {
    got.push_back('a');
    second.Unsubscribe();  // removed later in this very raise: not called
    if (!added.IsSubscribed()) added = e.Subscribe([&] { got.push_back('n'); });
  });
  second = e.Subscribe([&] { got.push_back('b'); });
  // Shared, because the handler needs a token that is only assigned once Subscribe has returned.
  auto self = std::make_shared<ph::Subscription>();
  *self = e.Subscribe([&, self] {
    got.push_back('s');
    self->Unsubscribe();  // a handler removing itself
  });
  e.Raise();
  e.Raise();
  // The handler added during the first raise is first called in the second.
  EXPECT_EQ(got, (std::vector<char>{'a', 's', 'a', 'n'}));
}

TEST(EventTest, TokenOutlivingItsEventIsHarmless) {
  std::optional<ph::Subscription> token;
  {
    ph::Event<> e;
    token = e.Subscribe([] {});
  }
  token->Unsubscribe();
  EXPECT_FALSE(token->IsSubscribed());
}

}  // namespace
