#include "framework/network/network_manager.h"

#include <memory>

#include "framework/basalt_settings.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/net/net.h"

namespace basalt {

void NetworkManager::SetUp() {
  const NetworkSettings& settings = BasaltSettings::Instance().network;
  _host = settings.host;
  _checksEnabled = settings.enabled;
  if (!_checksEnabled) {
    ph::log::Info("NetworkManager: the reachability check is switched off in the settings.");
    return;
  }
  _checkLoop = StartRoutine(
      Check([this](bool succeed) { OnCheckResult(succeed); }, true, kDelayRestart, kPingKillDelay));
}

void NetworkManager::CheckConnection(std::function<void(bool)> onComplete) {
  if (!_checksEnabled) {
    // Switched off means no traffic at all; the answer is the one we keep.
    if (onComplete) onComplete(false);
    return;
  }
  StartRoutine(Check(std::move(onComplete), false, kDelayRestart, kPingKillDelay));
}

ph::Routine NetworkManager::Check(std::function<void(bool)> onComplete, bool restart,
                                  double delayRestart, double pingKillDelay) {
  co_await LookUpAndPing(std::move(onComplete), pingKillDelay);
  // The restarted checks run in this same routine rather than in fresh ones: the loop lasts
  // the whole run and must not pile up a routine per second.
  while (restart) {
    co_await ph::WaitRealtime(delayRestart);
    delayRestart = kDelayRestart;
    // Without a completion action: after the first check only a failed lookup changes
    // HasConnection.
    co_await LookUpAndPing(nullptr, kPingKillDelay);
  }
}

ph::Routine NetworkManager::LookUpAndPing(std::function<void(bool)> onComplete,
                                          double pingKillDelay) {
  ph::Net& net = GetEngine().System<ph::Net>();
  std::shared_ptr<ph::HostLookup> lookup = net.Resolver().Resolve(_host);
  co_await ph::WaitUntil([&] { return lookup->IsDone(); });

  bool result = false;
  if (lookup->Failed()) {
    if (lookup->Error() != _loggedFailure) ph::log::Error(lookup->Error());
    _loggedFailure = lookup->Error();
    // Whatever an earlier ping said: no name resolution, no internet.
    if (_hasConnection) SetConnection(false);
  } else {
    _loggedFailure.clear();
    if (!lookup->Addresses().empty()) {
      std::unique_ptr<ph::Ping> ping = net.Pinger().Start(lookup->Addresses().front());
      const double started = ph::Time::UnscaledNow();
      co_await ph::WaitUntil(
          [&] { return ping->IsDone() || ph::Time::UnscaledNow() - started >= pingKillDelay; });
      result = ping->IsDone();
      ping.reset();
    }
  }
  if (onComplete) onComplete(result);
}

void NetworkManager::OnCheckResult(bool succeed) {
  if (succeed != _hasConnection) SetConnection(succeed);
}

void NetworkManager::SetConnection(bool value) {
  _hasConnection = value;
  ph::log::Info(value ? "NetworkManager: the internet is reachable."
                      : "NetworkManager: the internet is not reachable.");
  _onChange.Raise(value);
}

}  // namespace basalt
