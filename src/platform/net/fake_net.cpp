/*
 * Answers lookups and pings from values set beforehand, without any traffic. A lookup is completed
 * inside Resolve(), or queued while held and completed by Release(). Pings read a flag shared with
 * their pinger, so flipping it also reaches those already started.
 */
#include "platform/net/fake_net.h"

namespace ph {

void FakeHostResolver::AnswerWith(std::vector<std::string> addresses) {
  _addresses = std::move(addresses);
  _fails = false;
}

void FakeHostResolver::FailWith(std::string error) {
  _error = std::move(error);
  _fails = true;
}

// With nothing scripted yet, the lookup succeeds with an empty address list.
void FakeHostResolver::Complete(HostLookup& lookup) const {
  if (_fails)
    lookup.Fail(_error);
  else
    lookup.Succeed(_addresses);
}

void FakeHostResolver::Release() {
  // Lookups resolved after this complete inside Resolve() again, until the next Hold().
  _hold = false;
  for (auto& lookup : _held) Complete(*lookup);
  _held.clear();
}

std::shared_ptr<HostLookup> FakeHostResolver::Resolve(const std::string& host) {
  _hosts.push_back(host);
  auto lookup = std::make_shared<HostLookup>();
  if (_hold)
    _held.push_back(lookup);
  else
    Complete(*lookup);
  return lookup;
}

namespace {

class FakePing : public Ping {
 public:
  FakePing(std::shared_ptr<bool> answering, std::shared_ptr<int> live)
      : _answering(std::move(answering)), _live(std::move(live)) {
    ++*_live;
  }
  ~FakePing() override { --*_live; }
  // Latches: once a call has seen the flag set, the ping stays done even after
  // SetAnswering(false). TimeMs() reads only the latch, so it gives -1 until IsDone() has returned
  // true.
  bool IsDone() override { return _done = _done || *_answering; }
  bool HasFailed() const override { return false; }
  int TimeMs() const override { return _done ? 1 : -1; }

 private:
  std::shared_ptr<bool> _answering;
  std::shared_ptr<int> _live;
  bool _done = false;
};

}  // namespace

FakePinger::FakePinger() : _shared(std::make_shared<Shared>()) {}

void FakePinger::SetAnswering(bool answering) {
  _shared->answering = answering;
}

std::unique_ptr<Ping> FakePinger::Start(const std::string& address) {
  _pinged.push_back(address);
  // Aliases into the shared block keep it alive for pings that outlive the pinger.
  return std::make_unique<FakePing>(std::shared_ptr<bool>(_shared, &_shared->answering),
                                    std::shared_ptr<int>(_shared, &_shared->live));
}

int FakePinger::LivePings() const {
  return _shared->live;
}

}  // namespace ph
