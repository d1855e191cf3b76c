#pragma once
// VibroManager: the vibration service. Park and UI code ask for a vibration by kind and never
// check whether vibration is on: the client drops requests while the user's switch is off.
// The client is made from the template named by `vibro.client` in the settings asset, unless
// `vibro.enabled` is false; without a client every request is ignored.
//
//   basalt::VibroManager::Instance().Call(basalt::VibroType::ImpactLight);

#include "framework/service.h"
#include "framework/vibro/vibro_client.h"
#include "framework/vibro/vibro_type.h"
#include "platform/core/event.h"

namespace basalt {

class IVibroManager {
 public:
  virtual ~IVibroManager() = default;
  virtual void Call(VibroType vibroType) = 0;
  // The user's switch. Without a client it reads false and a write changes nothing.
  virtual bool Enabled() const = 0;
  // Passes the value to the client, then raises OnEnabled(value).
  virtual void SetEnabled(bool enabled) = 0;
  virtual ph::Event<bool>& OnEnabled() = 0;
};

class VibroManager : public Service<VibroManager, IVibroManager> {
 public:
  static constexpr const char* kServiceName = "VibroManager";

  void Call(VibroType vibroType) override;
  // The user's switch (hides the component's own flag, see VibroClient).
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  ph::Event<bool>& OnEnabled() override { return _onEnabled; }

  // The client in use; null when vibration is switched off in the settings asset.
  VibroClient* Client() const { return _vibroClient.Get(); }

 protected:
  void SetUp() override;

 private:
  ph::Ref<VibroClient> _vibroClient;
  ph::Event<bool> _onEnabled;
};

}  // namespace basalt
