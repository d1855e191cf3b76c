// Every probe here stays on the loopback interface: the build machines have no network and
// the tests must not knock on anybody's door.
#include "platform/net/pinger.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A TCP listener on 127.0.0.1 at a port the system picks.
struct LoopbackListener {
  int fd = -1;
  uint16_t port = 0;
  explicit LoopbackListener(int backlog = 8) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, backlog);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~LoopbackListener() { ::close(fd); }
};

// A loopback port with nobody listening: bound, then closed again.
uint16_t ClosedPort() {
  LoopbackListener l;
  return l.port;
}

// Polls as the frame loop would; true when done within the limit.
bool PollUntilDone(ph::Ping& ping, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (ping.IsDone()) return true;
    std::this_thread::sleep_for(2ms);
  }
  return ping.IsDone();
}

ph::PingOptions TcpOnly(std::vector<uint16_t> ports) {
  ph::PingOptions o;
  o.useIcmp = false;
  o.tcpPorts = std::move(ports);
  o.probeTimeoutSeconds = 0.3;
  return o;
}

TEST(SystemPinger, TcpProbeToAListeningPortIsDone) {
  LoopbackListener listener;
  ph::SystemPinger pinger(TcpOnly({listener.port}));
  auto ping = pinger.Start("127.0.0.1");
  ASSERT_TRUE(PollUntilDone(*ping, 2000ms));
  EXPECT_FALSE(ping->HasFailed());
  EXPECT_GE(ping->TimeMs(), 0);
}

TEST(SystemPinger, RefusedConnectionStillProvesTheHostAnswered) {
  ph::SystemPinger pinger(TcpOnly({ClosedPort()}));
  auto ping = pinger.Start("127.0.0.1");
  EXPECT_TRUE(PollUntilDone(*ping, 2000ms));
}

TEST(SystemPinger, ASilentProbeGivesWayToTheNextPort) {
  // A listener whose accept queue is full drops new handshakes: that port stays silent.
  LoopbackListener full(0);
  std::vector<int> fillers;
  for (int i = 0; i < 8; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(full.port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(fd);
    std::this_thread::sleep_for(50ms);
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 0) == 0) break;  // this one hangs: the queue is full
  }
  LoopbackListener open;
  ph::SystemPinger pinger(TcpOnly({full.port, open.port}));
  auto ping = pinger.Start("127.0.0.1");
  EXPECT_FALSE(ping->IsDone());
  ASSERT_TRUE(PollUntilDone(*ping, 2000ms));
  EXPECT_GE(ping->TimeMs(), 250);  // the first port had its 0.3 s
  for (int fd : fillers) ::close(fd);
}

TEST(SystemPinger, NoProbeLeftMeansFailedAndNeverDone) {
  ph::SystemPinger pinger(TcpOnly({}));
  auto ping = pinger.Start("127.0.0.1");
  EXPECT_FALSE(ping->IsDone());
  EXPECT_TRUE(ping->HasFailed());
  EXPECT_EQ(ping->TimeMs(), -1);
}

TEST(SystemPinger, NamesAndGarbageAreRefusedWithoutALookup) {
  ph::SystemPinger pinger(TcpOnly({80}));
  for (const char* text : {"", "localhost", "not an address", "300.1.2.3"}) {
    auto ping = pinger.Start(text);
    EXPECT_TRUE(ping->HasFailed()) << text;
    EXPECT_FALSE(ping->IsDone()) << text;
  }
}

TEST(SystemPinger, IcmpEchoOnLoopbackWhereTheSystemAllowsIt) {
  if (!ph::SystemPinger::IcmpAllowed())
    GTEST_SKIP() << "ping sockets are not allowed here (net.ipv4.ping_group_range)";
  ph::PingOptions o;
  o.tcpPorts = {};  // the echo alone must answer
  ph::SystemPinger pinger(o);
  auto ping = pinger.Start("127.0.0.1");
  EXPECT_TRUE(PollUntilDone(*ping, 2000ms));
}

TEST(SystemPinger, IcmpUnavailableFallsBackToTcp) {
  // Where echo sockets work this still holds: the echo is answered first.
  LoopbackListener listener;
  ph::PingOptions o;
  o.tcpPorts = {listener.port};
  ph::SystemPinger pinger(o);
  auto ping = pinger.Start("127.0.0.1");
  EXPECT_TRUE(PollUntilDone(*ping, 3000ms));
}

}  // namespace
