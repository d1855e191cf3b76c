#pragma once
// Host-name lookup that never blocks the caller: Resolve() hands back a HostLookup at once and
// the answer arrives later; the frame loop polls IsDone() once a frame.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace ph {

// One lookup. Written once by whoever answers it (a worker thread, a fake), then read-only.
class HostLookup {
 public:
  bool IsDone() const { return _done.load(std::memory_order_acquire); }
  // The following are meaningful once IsDone().
  bool Failed() const { return _failed; }
  const std::string& Error() const { return _error; }
  // Addresses in numeric text form ("93.184.216.34", "::1"), in the resolver's order.
  const std::vector<std::string>& Addresses() const { return _addresses; }

  void Succeed(std::vector<std::string> addresses);
  void Fail(std::string error);

 private:
  std::atomic<bool> _done{false};
  bool _failed = false;
  std::string _error;
  std::vector<std::string> _addresses;
};

class IHostResolver {
 public:
  virtual ~IHostResolver() = default;
  virtual std::shared_ptr<HostLookup> Resolve(const std::string& host) = 0;
};

// The system resolver (getaddrinfo) on a worker thread per lookup. A lookup that hangs on an
// unreachable name server costs a sleeping thread, never a frame; the thread owns its share
// of the result, so the resolver (and the engine) may go before it finishes.
class SystemHostResolver : public IHostResolver {
 public:
  std::shared_ptr<HostLookup> Resolve(const std::string& host) override;
};

}  // namespace ph
