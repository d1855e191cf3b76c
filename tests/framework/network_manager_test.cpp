#include "framework/network/network_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/basalt_settings.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/net/fake_net.h"
#include "platform/net/net.h"

namespace {

using basalt::NetworkManager;

// Frames of a quarter second: the check's waits (1 s, 5 s) fall exactly on frame boundaries.
constexpr double kNetworkFrame = 0.25;

struct NetworkFixture : ::testing::Test {
  ph::LogCapture log;
  ph::Engine engine;
  ph::FakeHostResolver* resolver = nullptr;
  ph::FakePinger* pinger = nullptr;
  std::vector<bool> events;
  ph::Subscription subscription;

  NetworkFixture() {
    basalt::BasaltSettings settings;
    settings.network.host = "reach.example";
    basalt::BasaltSettings::Use(settings);
    ph::Net& net = engine.System<ph::Net>();
    auto r = std::make_unique<ph::FakeHostResolver>();
    auto p = std::make_unique<ph::FakePinger>();
    resolver = r.get();
    pinger = p.get();
    net.SetResolver(std::move(r));
    net.SetPinger(std::move(p));
  }

  NetworkManager& Create() {
    auto& manager = engine.CreateNode("NetworkManager").AddComponent<NetworkManager>();
    subscription = manager.OnChangeInternetAvailability().Subscribe(
        [this](bool value) { events.push_back(value); });
    return manager;
  }
  // Runs until the unscaled clock reads `seconds`.
  void RunTo(double seconds) {
    while (engine.GetClock().unscaledTime < seconds - 1e-9) engine.Step(kNetworkFrame);
  }
  size_t Errors() const {
    size_t n = 0;
    for (auto& l : log.Lines()) n += l.level == ph::LogLevel::Error;
    return n;
  }
};

TEST_F(NetworkFixture, NoNetworkAtStartStaysOffWithoutAnEventAndKeepsChecking) {
  resolver->FailWith("Host lookup of 'reach.example' failed: no name server");
  NetworkManager& manager = Create();
  RunTo(3.0);
  EXPECT_FALSE(manager.HasConnection());
  EXPECT_TRUE(events.empty());  // it was already off
  // One check a second of real time: at 0, 1, 2 and 3 s; the same failure is logged once.
  EXPECT_EQ(resolver->LookupCount(), 4u);
  EXPECT_EQ(log.Count(ph::LogLevel::Error, "Host lookup of 'reach.example' failed: no name server"),
            1u);
  EXPECT_EQ(resolver->Hosts().front(), "reach.example");
  EXPECT_TRUE(pinger->Pinged().empty());
}

TEST_F(NetworkFixture, FirstCheckTurnsReachabilityOnOnceAndPingsTheFirstAddress) {
  resolver->AnswerWith({"192.0.2.7", "192.0.2.8"});
  NetworkManager& manager = Create();
  EXPECT_FALSE(manager.HasConnection());
  pinger->SetAnswering(true);
  engine.Step(kNetworkFrame);
  EXPECT_TRUE(manager.HasConnection());
  RunTo(5.0);
  EXPECT_EQ(events, std::vector<bool>{true});
  // Checks at 0 (answered at 0.25), then a second after each: 1.25, 2.25, 3.25, 4.25.
  ASSERT_EQ(pinger->Pinged().size(), 5u);
  for (auto& a : pinger->Pinged()) EXPECT_EQ(a, "192.0.2.7");
  EXPECT_EQ(pinger->LivePings(), 0);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(NetworkFixture, FailedLookupTurnsReachabilityOffAtOnceWhateverThePingsSaid) {
  resolver->AnswerWith({"192.0.2.7"});
  NetworkManager& manager = Create();
  pinger->SetAnswering(true);
  RunTo(2.0);
  ASSERT_TRUE(manager.HasConnection());

  resolver->FailWith("Host lookup of 'reach.example' failed: network is unreachable");
  engine.Step(kNetworkFrame);  // the check of 2.25 s looks up, fails, and says so in the same frame
  EXPECT_FALSE(manager.HasConnection());
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_EQ(Errors(), 1u);

  RunTo(6.0);  // further failures are no change: neither an event nor a line
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_EQ(Errors(), 1u);
  EXPECT_EQ(log.Count(ph::LogLevel::Info, "NetworkManager: the internet is not reachable."), 1u);

  // A lookup that works again, then fails again: the failure is news again.
  resolver->AnswerWith({"192.0.2.7"});
  RunTo(8.0);
  resolver->FailWith("Host lookup of 'reach.example' failed: network is unreachable");
  RunTo(12.0);
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  EXPECT_EQ(Errors(), 2u);
}

TEST_F(NetworkFixture, UnansweredPingIsGivenUpAfterFiveSecondsAndReleased) {
  resolver->AnswerWith({"192.0.2.7"});
  NetworkManager& manager = Create();
  RunTo(4.75);
  EXPECT_EQ(pinger->LivePings(), 1);
  RunTo(5.0);
  EXPECT_EQ(pinger->LivePings(), 0);
  EXPECT_FALSE(manager.HasConnection());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(resolver->LookupCount(), 1u);
  RunTo(5.75);
  EXPECT_EQ(resolver->LookupCount(), 1u);
  RunTo(6.0);  // kill delay plus the one-second pause: the next check begins
  EXPECT_EQ(resolver->LookupCount(), 2u);
  EXPECT_EQ(pinger->LivePings(), 1);

  // Later checks run without the change handler: their pings do not turn reachability on;
  // only a failed lookup changes it after the first check.
  pinger->SetAnswering(true);
  RunTo(10.0);
  EXPECT_FALSE(manager.HasConnection());
  EXPECT_TRUE(events.empty());
}

TEST_F(NetworkFixture, CheckConnectionAnswersItsActionExactlyOnce) {
  struct Case {
    const char* name;
    double answerAt;  // the frame from which the pinger answers; < 0: never
    bool expected;
    double calledAt;
  };
  for (const Case c : {Case{"answered within the delay", 4.75, true, 4.75},
                       Case{"never answered", -1, false, 5.0}}) {
    ph::Engine fresh;
    auto r = std::make_unique<ph::FakeHostResolver>();
    auto p = std::make_unique<ph::FakePinger>();
    r->AnswerWith({"192.0.2.7"});
    ph::FakePinger& ping = *p;
    fresh.System<ph::Net>().SetResolver(std::move(r));
    fresh.System<ph::Net>().SetPinger(std::move(p));
    auto& manager = fresh.CreateNode("NetworkManager").AddComponent<NetworkManager>();
    fresh.Step(kNetworkFrame);  // the check is asked for later in the run, not at creation

    std::vector<std::pair<bool, double>> calls;
    const double askedAt = fresh.GetClock().unscaledTime;
    manager.CheckConnection([&](bool result) {
      calls.push_back({result, fresh.GetClock().unscaledTime - askedAt});
    });
    while (fresh.GetClock().unscaledTime - askedAt < 20) {
      const double next = fresh.GetClock().unscaledTime + kNetworkFrame - askedAt;
      if (c.answerAt >= 0 && next >= c.answerAt - 1e-9) ping.SetAnswering(true);
      fresh.Step(kNetworkFrame);
    }
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_EQ(calls[0].first, c.expected) << c.name;
    EXPECT_DOUBLE_EQ(calls[0].second, c.calledAt) << c.name;
  }
}

TEST_F(NetworkFixture, EmptyAddressListIsNoConnectionWithoutPingOrError) {
  resolver->AnswerWith({});
  NetworkManager& manager = Create();
  bool result = true;
  manager.CheckConnection([&](bool r) { result = r; });
  EXPECT_FALSE(result);
  EXPECT_TRUE(pinger->Pinged().empty());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(NetworkFixture, ASlowLookupHoldsTheCheckNotTheFrames) {
  resolver->Hold();
  NetworkManager& manager = Create();
  const auto wallStart = std::chrono::steady_clock::now();
  RunTo(60.0);  // a minute of frames while the name server says nothing
  EXPECT_LT(std::chrono::steady_clock::now() - wallStart, std::chrono::seconds(1));
  EXPECT_EQ(resolver->LookupCount(), 1u);
  EXPECT_FALSE(manager.HasConnection());

  resolver->AnswerWith({"192.0.2.7"});
  pinger->SetAnswering(true);
  resolver->Release();
  engine.Step(kNetworkFrame);
  EXPECT_TRUE(manager.HasConnection());  // still the first check: its handler reports
  EXPECT_EQ(events, std::vector<bool>{true});
}

TEST_F(NetworkFixture, PausedGameTimeDoesNotPauseTheChecks) {
  resolver->FailWith("no name server");
  Create();
  ph::Time::SetTimeScale(0);
  RunTo(3.0);
  EXPECT_EQ(resolver->LookupCount(), 4u);
}

TEST_F(NetworkFixture, SwitchedOffInTheSettingsNothingIsLookedUpOrPinged) {
  basalt::BasaltSettings settings;
  settings.network.enabled = false;
  basalt::BasaltSettings::Use(settings);
  NetworkManager& manager = Create();
  std::vector<bool> results;
  manager.CheckConnection([&](bool r) { results.push_back(r); });
  RunTo(10.0);
  EXPECT_EQ(resolver->LookupCount(), 0u);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(manager.HasConnection());
}

TEST_F(NetworkFixture, AskedForBeforeCreationItMakesAHotInstance) {
  resolver->FailWith("no name server");
  basalt::INetworkManager& service = NetworkManager::Instance();
  EXPECT_TRUE(
      log.Contains(ph::LogLevel::Warning, "NetworkManager wasn't created. Creating hot instance."));
  NetworkManager* stored = NetworkManager::StoredInstance();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(&service, static_cast<basalt::INetworkManager*>(stored));
  EXPECT_EQ(stored->GetNode().Name(), "NetworkManager_HOT_INSTANCE");
  EXPECT_EQ(resolver->LookupCount(), 1u);  // it checks like any other instance
}

// The real resolver and pinger, on the loopback interface only: "localhost" resolves from
// the hosts file and the probe of 127.0.0.1 is answered by this machine itself.
TEST(NetworkManagerLoopback, RealLookupAndPingOfLocalhostTurnReachabilityOn) {
  ph::LogCapture log;
  ph::Engine engine;
  basalt::BasaltSettings settings;
  settings.network.host = "localhost";
  basalt::BasaltSettings::Use(settings);
  auto& manager = engine.CreateNode("NetworkManager").AddComponent<NetworkManager>();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!manager.HasConnection() && std::chrono::steady_clock::now() < deadline) {
    engine.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(manager.HasConnection());
}

}  // namespace
