#pragma once
// NetworkManager: whether the device can reach the internet. It resolves the host of the
// `network` settings, pings its first address, and keeps checking about once a second for the
// whole run. Every wait is on the engine's unscaled clock, so pausing the game's time does not
// pause the checks; the lookup runs off the main thread and the ping is polled, so a machine
// without any network never blocks a frame.

#include <functional>
#include <string>

#include "framework/service.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace basalt {

class INetworkManager {
 public:
  virtual ~INetworkManager() = default;
  // The last known reachability; false until a check says otherwise.
  virtual bool HasConnection() const = 0;
  // Raised with the new value whenever HasConnection changes.
  virtual ph::Event<bool>& OnChangeInternetAvailability() = 0;
  // One check on its own; `onComplete` (may be empty) gets its result once.
  virtual void CheckConnection(std::function<void(bool)> onComplete) = 0;
};

class NetworkManager : public Service<NetworkManager, INetworkManager> {
 public:
  static constexpr const char* kServiceName = "NetworkManager";
  // Real-time seconds between two checks of the loop, and before an unanswered ping is given up.
  static constexpr double kDelayRestart = 1;
  static constexpr double kPingKillDelay = 5;

  bool HasConnection() const override { return _hasConnection; }
  ph::Event<bool>& OnChangeInternetAvailability() override { return _onChange; }
  void CheckConnection(std::function<void(bool)> onComplete) override;

  // The host the checks resolve (from the settings).
  const std::string& Host() const { return _host; }

 protected:
  void SetUp() override;

 private:
  // One check, followed (with `restart`) by further checks without a completion action.
  ph::Routine Check(std::function<void(bool)> onComplete, bool restart, double delayRestart,
                    double pingKillDelay);
  // Steps 1 to 6 of one check: look up, ping, report.
  ph::Routine LookUpAndPing(std::function<void(bool)> onComplete, double pingKillDelay);
  void OnCheckResult(bool succeed);
  void SetConnection(bool value);

  bool _hasConnection = false;
  ph::Event<bool> _onChange;
  std::string _host;
  // The failure logged last; the same failure again is no news (offline, one a second).
  std::string _loggedFailure;
  bool _checksEnabled = true;
  ph::RoutineHandle _checkLoop;
};

}  // namespace basalt
