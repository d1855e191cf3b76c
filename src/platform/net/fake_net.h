#pragma once
// Fakes of the resolver and the pinger for tests: scripted answers, no traffic at all.

#include <memory>
#include <string>
#include <vector>

#include "platform/net/host_resolver.h"
#include "platform/net/pinger.h"

namespace ph {

class FakeHostResolver : public IHostResolver {
 public:
  // How lookups end from now on (also those still held).
  void AnswerWith(std::vector<std::string> addresses);
  void FailWith(std::string error);
  // While held, lookups stay pending; Release() ends the held ones with the current answer.
  void Hold() { _hold = true; }
  void Release();

  std::shared_ptr<HostLookup> Resolve(const std::string& host) override;

  const std::vector<std::string>& Hosts() const { return _hosts; }
  size_t LookupCount() const { return _hosts.size(); }
  size_t PendingCount() const { return _held.size(); }

 private:
  void Complete(HostLookup& lookup) const;

  std::vector<std::string> _addresses;
  std::string _error;
  bool _fails = false;
  bool _hold = false;
  std::vector<std::string> _hosts;
  std::vector<std::shared_ptr<HostLookup>> _held;
};

class FakePinger : public IPinger {
 public:
  FakePinger();
  // While answering, every live ping reads done (pings that started earlier too).
  void SetAnswering(bool answering);

  std::unique_ptr<Ping> Start(const std::string& address) override;

  const std::vector<std::string>& Pinged() const { return _pinged; }
  // Pings started and not yet released.
  int LivePings() const;

 private:
  struct Shared {
    bool answering = false;
    int live = 0;
  };
  std::shared_ptr<Shared> _shared;
  std::vector<std::string> _pinged;
};

}  // namespace ph
