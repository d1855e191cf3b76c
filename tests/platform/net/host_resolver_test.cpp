// Only names the system answers from its own files: no name server is ever asked.
#include "platform/net/host_resolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/fake_net.h"

namespace {

using namespace std::chrono_literals;

// Polls once a millisecond for at most five seconds, so a lookup that never ends fails the test
// instead of hanging it. The last IsDone call still counts an answer that arrives right at the
// deadline.
bool WaitDone(const ph::HostLookup& lookup) {
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (!lookup.IsDone() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(1ms);
  return lookup.IsDone();
}

TEST(SystemHostResolver, ResolvesLocalhostOnAWorkerThread) {
  ph::SystemHostResolver resolver;
  auto lookup = resolver.Resolve("localhost");
  ASSERT_TRUE(WaitDone(*lookup));
  ASSERT_FALSE(lookup->Failed()) << lookup->Error();
  const auto& a = lookup->Addresses();
  // Searches the list rather than comparing it, because localhost may also resolve to other
  // addresses such as ::1.
  EXPECT_NE(std::find(a.begin(), a.end(), "127.0.0.1"), a.end());
}

TEST(SystemHostResolver, NumericAddressComesBackAsItself) {
  ph::SystemHostResolver resolver;
  auto lookup = resolver.Resolve("127.0.0.1");
  ASSERT_TRUE(WaitDone(*lookup));
  EXPECT_EQ(lookup->Addresses(), std::vector<std::string>{"127.0.0.1"});
}

TEST(SystemHostResolver, EmptyNameFailsWithAReason) {
  ph::SystemHostResolver resolver;
  auto lookup = resolver.Resolve("");
  // There is no WaitDone here: the lookup for an empty name must already be done when Resolve
  // returns.
  ASSERT_TRUE(lookup->IsDone());
  EXPECT_TRUE(lookup->Failed());
  EXPECT_NE(lookup->Error().find("empty"), std::string::npos);
}

TEST(SystemHostResolver, ALookupMayOutliveItsResolver) {
  std::shared_ptr<ph::HostLookup> lookup;
  {
    ph::SystemHostResolver resolver;
    lookup = resolver.Resolve("localhost");
  }
  // The resolver is gone, possibly with its worker still busy; the lookup held here must finish
  // all the same.
  EXPECT_TRUE(WaitDone(*lookup));
}

TEST(FakeHostResolver, HeldLookupsEndWithTheAnswerGivenBeforeRelease) {
  ph::FakeHostResolver fake;
  fake.Hold();
  auto a = fake.Resolve("one");
  auto b = fake.Resolve("two");
  EXPECT_FALSE(a->IsDone());
  // Both lookups began before this answer was set, yet they must end with it because they were
  // still held.
  fake.FailWith("no route");
  fake.Release();
  ASSERT_TRUE(a->IsDone() && b->IsDone());
  EXPECT_EQ(b->Error(), "no route");
  EXPECT_EQ(fake.Hosts(), (std::vector<std::string>{"one", "two"}));
}

TEST(FakePinger, CountsLivePingsAndAnswersThoseAlreadyStarted) {
  ph::FakePinger pinger;
  auto p = pinger.Start("10.0.0.1");
  EXPECT_FALSE(p->IsDone());
  EXPECT_EQ(pinger.LivePings(), 1);
  pinger.SetAnswering(true);
  EXPECT_TRUE(p->IsDone());
  // The count follows the life of the ping object, so it must be back at 0 once p is gone.
  p.reset();
  EXPECT_EQ(pinger.LivePings(), 0);
}

}  // namespace
