#pragma once
// JsonManager: the JSON service. It hands the work to the client component that the settings
// asset names (`json.client`); the data service takes that client as its converter.

#include <string>
#include <string_view>

#include "framework/json/json_client.h"
#include "framework/service.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace basalt {

class IJsonManager {
 public:
  virtual ~IJsonManager() = default;

  // The client in use; null when none is configured (or it is gone).
  virtual JsonClient* Client() const = 0;

  // Without a client: logs "JSON Client not assigned!" and gives empty text.
  template <class T>
  std::string Serialize(const T& obj) const {
    if (JsonClient* client = Client()) return client->Serialize(obj);
    ph::log::Error(kNoClient);
    return {};
  }
  // Without a client: throws ph::JsonError, like any other text it cannot read.
  template <class T>
  T Deserialize(std::string_view json) const {
    if (JsonClient* client = Client()) return client->template Deserialize<T>(json);
    throw ph::JsonError(kNoClient);
  }

  static constexpr const char* kNoClient = "JSON Client not assigned!";
};

class JsonManager : public Service<JsonManager, IJsonManager> {
 public:
  static constexpr const char* kServiceName = "JsonManager";

  JsonClient* Client() const override { return _client.Get(); }

 protected:
  void SetUp() override;

 private:
  ph::Ref<JsonClient> _client;
};

// Registers the templates "EngineJsonClient" and "LibraryJsonClient", each a node carrying
// that client, so the settings asset can name them.
void RegisterJsonClientTemplates(ph::Engine& engine);

}  // namespace basalt
