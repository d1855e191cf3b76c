/*
 * Finds out whether a numeric address answers by trying probes in turn on non-blocking sockets: an
 * ICMP echo, then TCP connects. Start() opens the first probe; after that, work happens only
 * inside IsDone(), which polls the current socket and moves on when the probe gives up or stays
 * silent too long. A pending ping that is not polled therefore neither finishes nor times out. One
 * socket is open at a time, and the done and failed states are final.
 */
#include "platform/net/pinger.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace ph {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr uint8_t kEchoRequestV4 = 8;
constexpr uint8_t kEchoReplyV4 = 0;
constexpr uint8_t kEchoRequestV6 = 128;
constexpr uint8_t kEchoReplyV6 = 129;

int IcmpProtocol(int family) {
  return family == AF_INET ? static_cast<int>(IPPROTO_ICMP) : static_cast<int>(IPPROTO_ICMPV6);
}

// The numeric form only: a name here would mean a hidden, blocking lookup.
bool ParseAddress(const std::string& text, sockaddr_storage& out, socklen_t& length) {
  addrinfo hints{};
  hints.ai_flags = AI_NUMERICHOST;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (text.empty() || getaddrinfo(text.c_str(), nullptr, &hints, &list) != 0) return false;
  // Only the first entry is used. No service was given, so OpenTcp() has to supply the port.
  std::memcpy(&out, list->ai_addr, list->ai_addrlen);
  length = list->ai_addrlen;
  freeaddrinfo(list);
  return true;
}

class SystemPing : public Ping {
 public:
  SystemPing(const std::string& address, const PingOptions& options)
      : _timeout(options.probeTimeoutSeconds), _started(SteadyClock::now()) {
    if (!ParseAddress(address, _address, _addressLength)) {
      _state = State::Failed;
      return;
    }
    if (options.useIcmp) _probes.push_back({Probe::Icmp, 0});
    // With the default options the order is ICMP, 443, 80; an address silent to all three fails
    // after about 3 x 1.5 = 4.5 seconds of polling.
    for (uint16_t port : options.tcpPorts) _probes.push_back({Probe::Tcp, port});
    StartNextProbe();
  }
  ~SystemPing() override { Close(); }

  bool IsDone() override {
    Advance();
    // False means pending or failed; HasFailed() tells them apart, as of the last advance.
    return _state == State::Done;
  }
  bool HasFailed() const override { return _state == State::Failed; }
  int TimeMs() const override { return _timeMs; }

 private:
  enum class Probe { Icmp, Tcp };
  enum class State { Pending, Done, Failed };
  enum class Outcome { Waiting, Answered, GaveUp };

  int Family() const { return _address.ss_family; }

  void Close() {
    if (_fd >= 0) ::close(_fd);
    // Marks that no socket is open, so that a repeated Close() cannot close a descriptor number
    // that has since been reused.
    _fd = -1;
  }

  void Answer() {
    Close();
    _state = State::Done;
    _timeMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - _started)
            .count());
  }

  // Opens probes in turn until one waits for its answer, one answers at once, or none is left.
  void StartNextProbe() {
    Close();
    while (_next < _probes.size()) {
      // The index moves on before the probe opens, so each probe is tried at most once.
      const auto [probe, port] = _probes[_next++];
      const Outcome outcome = probe == Probe::Icmp ? OpenIcmp() : OpenTcp(port);
      if (outcome == Outcome::Answered) return Answer();
      if (outcome == Outcome::Waiting) {
        _probe = probe;
        // Every waiting probe gets a full timeout of its own, while _started keeps the start of
        // the whole ping.
        _probeStarted = SteadyClock::now();
        return;
      }
      Close();
    }
    _state = State::Failed;
  }

  Outcome OpenIcmp() {
    _fd = ::socket(Family(), SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IcmpProtocol(Family()));
    if (_fd < 0) return Outcome::GaveUp;  // not allowed by ping_group_range
    // Type, code, checksum, identifier, sequence, then a little payload. The kernel fills in
    // the identifier (the socket's own) and the checksum of ping sockets.
    uint8_t packet[8 + 16] = {};
    packet[0] = Family() == AF_INET ? kEchoRequestV4 : kEchoRequestV6;
    // The sequence goes out high byte first: 1 is sent as 0, 1, and PollIcmp() rebuilds it as 0 <<
    // 8 | 1.
    packet[6] = static_cast<uint8_t>(_sequence >> 8);
    packet[7] = static_cast<uint8_t>(_sequence & 0xff);
    std::memcpy(packet + 8, "parkhand reach  ", 16);
    const ssize_t sent = ::sendto(_fd, packet, sizeof packet, 0,
                                  reinterpret_cast<const sockaddr*>(&_address), _addressLength);
    return sent == static_cast<ssize_t>(sizeof packet) ? Outcome::Waiting : Outcome::GaveUp;
  }

  Outcome OpenTcp(uint16_t port) {
    _fd = ::socket(Family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_fd < 0) return Outcome::GaveUp;
    // The port is set in a copy, so _address stays the same for every probe.
    sockaddr_storage target = _address;
    if (Family() == AF_INET)
      reinterpret_cast<sockaddr_in&>(target).sin_port = htons(port);
    else
      reinterpret_cast<sockaddr_in6&>(target).sin6_port = htons(port);
    if (::connect(_fd, reinterpret_cast<const sockaddr*>(&target), _addressLength) == 0)
      return Outcome::Answered;
    // The usual result of a non-blocking connect; PollTcp() picks up how it ends. A refusal can
    // also arrive at once, and counts as an answer here as it does there.
    if (errno == EINPROGRESS) return Outcome::Waiting;
    return errno == ECONNREFUSED ? Outcome::Answered : Outcome::GaveUp;
  }

  Outcome PollIcmp() {
    uint8_t reply[512];
    // Reads queued datagrams until one matches or the queue is empty. Those shorter than the
    // 8-byte ICMP header, or with another type or sequence, are skipped.
    while (true) {
      const ssize_t n = ::recv(_fd, reply, sizeof reply, MSG_DONTWAIT);
      if (n < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? Outcome::Waiting : Outcome::GaveUp;
      if (n < 8) continue;
      const uint8_t wanted = Family() == AF_INET ? kEchoReplyV4 : kEchoReplyV6;
      const uint16_t sequence = static_cast<uint16_t>(reply[6] << 8 | reply[7]);
      if (reply[0] == wanted && sequence == _sequence) return Outcome::Answered;
    }
  }

  Outcome PollTcp() {
    pollfd p{_fd, POLLOUT, 0};
    // A zero timeout makes this a check, not a wait. The socket turns ready when the connect ends,
    // whether it succeeded or not, and SO_ERROR then tells which.
    if (::poll(&p, 1, 0) <= 0) return Outcome::Waiting;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return Outcome::GaveUp;
    return (error == 0 || error == ECONNREFUSED) ? Outcome::Answered : Outcome::GaveUp;
  }

  void Advance() {
    if (_state != State::Pending) return;
    const Outcome outcome = _probe == Probe::Icmp ? PollIcmp() : PollTcp();
    // Handled before the timeout, so an answer already queued counts even if the caller polls
    // late.
    if (outcome == Outcome::Answered) return Answer();
    const double silent = std::chrono::duration<double>(SteadyClock::now() - _probeStarted).count();
    if (outcome == Outcome::GaveUp || silent >= _timeout) StartNextProbe();
  }

  sockaddr_storage _address{};
  socklen_t _addressLength = 0;
  std::vector<std::pair<Probe, uint16_t>> _probes;
  size_t _next = 0;
  Probe _probe = Probe::Tcp;
  int _fd = -1;
  uint16_t _sequence = 1;
  double _timeout;
  SteadyClock::time_point _started;
  SteadyClock::time_point _probeStarted;
  State _state = State::Pending;
  int _timeMs = -1;
};

}  // namespace

std::unique_ptr<Ping> SystemPinger::Start(const std::string& address) {
  return std::make_unique<SystemPing>(address, _options);
}

// Opens an echo socket and closes it again, sending nothing. Only IPv4 is tried.
bool SystemPinger::IcmpAllowed() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace ph
