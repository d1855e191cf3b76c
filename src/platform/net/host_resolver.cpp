/*
 * Turns a host name into numeric addresses without holding up the caller. Resolve() creates a
 * shared HostLookup, a detached thread fills it from the blocking getaddrinfo, and the caller
 * reads the outcome once the done flag is true. That flag is the only synchronisation between the
 * two threads, so a lookup must be answered once and not written afterwards.
 */
#include "platform/net/host_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace ph {

void HostLookup::Succeed(std::vector<std::string> addresses) {
  _addresses = std::move(addresses);
  // Stored last: the release pairs with the acquire in IsDone(), so a reader that sees true also
  // sees the addresses.
  _done.store(true, std::memory_order_release);
}

void HostLookup::Fail(std::string error) {
  _failed = true;
  _error = std::move(error);
  _done.store(true, std::memory_order_release);
}

namespace {

void RunLookup(const std::string& host, HostLookup& lookup) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // One entry per address instead of one per socket type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (rc != 0) {
    // EAI_SYSTEM means the cause is in errno; the other codes have their own texts.
    const std::string reason = rc == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(rc);
    lookup.Fail("Host lookup of '" + host + "' failed: " + reason);
    return;
  }
  std::vector<std::string> addresses;
  for (const addrinfo* a = list; a; a = a->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = nullptr;
    if (a->ai_family == AF_INET)
      raw = &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
    else if (a->ai_family == AF_INET6)
      raw = &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr;
    if (!raw || !inet_ntop(a->ai_family, raw, text, sizeof text)) continue;
    if (std::find(addresses.begin(), addresses.end(), text) == addresses.end())
      addresses.emplace_back(text);
  }
  freeaddrinfo(list);
  lookup.Succeed(std::move(addresses));
}

}  // namespace

std::shared_ptr<HostLookup> SystemHostResolver::Resolve(const std::string& host) {
  auto lookup = std::make_shared<HostLookup>();
  if (host.empty()) {
    lookup->Fail("Host lookup failed: the host name is empty");
    return lookup;
  }
  // The host is captured by copy because the caller's string may be gone before the thread reads
  // it.
  std::thread([host, lookup] { RunLookup(host, *lookup); }).detach();
  return lookup;
}

}  // namespace ph
