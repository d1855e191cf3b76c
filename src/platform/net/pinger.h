#pragma once
// Ping of an address with a done flag. Start one, poll IsDone() once a frame, and drop it to
// release it (its socket closes with it).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ph {

class Ping {
 public:
  virtual ~Ping() = default;
  // True once the address answered. A ping that never answers simply stays not done: the
  // caller decides how long to wait.
  virtual bool IsDone() = 0;
  // True when every probe has given up (a ping that failed can never become done).
  virtual bool HasFailed() const = 0;
  // Round trip in milliseconds once done, else -1.
  virtual int TimeMs() const = 0;
};

class IPinger {
 public:
  virtual ~IPinger() = default;
  virtual std::unique_ptr<Ping> Start(const std::string& address) = 0;
};

struct PingOptions {
  // Unprivileged ICMP echo ("ping" datagram sockets), where net.ipv4.ping_group_range lets
  // this process use them.
  bool useIcmp = true;
  // Otherwise, or when the echo goes unanswered, a TCP connect to these ports in turn. A
  // refused connection counts as an answer: the host's stack replied, the path works.
  std::vector<uint16_t> tcpPorts = {443, 80};
  // How long one probe may stay silent before the next one is tried.
  double probeTimeoutSeconds = 1.5;
};

// Non-blocking sockets, advanced by IsDone(): no thread, no wait.
class SystemPinger : public IPinger {
 public:
  explicit SystemPinger(PingOptions options = {}) : _options(std::move(options)) {}
  std::unique_ptr<Ping> Start(const std::string& address) override;

  // Whether ICMP echo sockets can be opened here at all.
  static bool IcmpAllowed();

 private:
  PingOptions _options;
};

}  // namespace ph
