/*
 * Holds one resolver and one pinger, at first the system ones; the setters never leave either
 * pointer null, since the accessors dereference them unchecked.
 */
#include "platform/net/net.h"

namespace ph {

Net::Net(Engine&)
    : _resolver(std::make_unique<SystemHostResolver>()),
      _pinger(std::make_unique<SystemPinger>()) {}

void Net::SetResolver(std::unique_ptr<IHostResolver> resolver) {
  _resolver = resolver ? std::move(resolver) : std::make_unique<SystemHostResolver>();
}

void Net::SetPinger(std::unique_ptr<IPinger> pinger) {
  _pinger = pinger ? std::move(pinger) : std::make_unique<SystemPinger>();
}

}  // namespace ph
