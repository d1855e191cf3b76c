#pragma once
// The network facilities of one engine: the host resolver and the pinger. Real ones by
// default; tests put fakes in their place before anything asks.
//
//   auto& net = engine.System<ph::Net>();
//   auto lookup = net.Resolver().Resolve("example.org");

#include <memory>

#include "platform/core/engine.h"
#include "platform/net/host_resolver.h"
#include "platform/net/pinger.h"

namespace ph {

class Net : public EngineSystem {
 public:
  explicit Net(Engine& engine);

  IHostResolver& Resolver() { return *_resolver; }
  IPinger& Pinger() { return *_pinger; }
  // A null argument puts the system one back.
  void SetResolver(std::unique_ptr<IHostResolver> resolver);
  void SetPinger(std::unique_ptr<IPinger> pinger);

 private:
  std::unique_ptr<IHostResolver> _resolver;
  std::unique_ptr<IPinger> _pinger;
};

}  // namespace ph
