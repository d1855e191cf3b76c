/*
 * Gives the JSON service its client. SetUp instantiates the template named in the settings and
 * keeps a reference to the client component on the copy; Serialize and Deserialize then hand their
 * work to it. The two built-in templates have to be registered before SetUp looks one up.
 */
#include "framework/json/json_manager.h"

#include "framework/basalt_settings.h"
#include "framework/json/engine_json_client.h"
#include "framework/json/library_json_client.h"
#include "platform/core/engine.h"

namespace basalt {

void JsonManager::SetUp() {
  ph::Engine& engine = GetEngine();
  const std::string& name = BasaltSettings::Instance().json.client;
  if (const ph::Template* t = BasaltSettings::FindTemplate(engine, name, "json.client")) {
    ph::Node& copy = engine.Instantiate(*t);
    if (JsonClient* client = copy.GetComponentInChildren<JsonClient>(true)) {
      _client = ph::Ref<JsonClient>(*client);
      engine.DontDestroyOnLoad(copy);
    } else {
      ph::log::Error("BasaltSettings: template '" + name +
                     "' named by 'json.client' carries no JSON client.");
      engine.Destroy(copy);
    }
  }
  // Without a client the service still stands: Serialize logs this and gives empty text,
  // Deserialize throws.
  if (!_client) ph::log::Error(kNoClient);
}

void RegisterJsonClientTemplates(ph::Engine& engine) {
  engine.RegisterTemplate({EngineJsonClient::kTemplateName,
                           [](ph::Node& root) { root.AddComponent<EngineJsonClient>(); }});
  engine.RegisterTemplate({LibraryJsonClient::kTemplateName,
                           [](ph::Node& root) { root.AddComponent<LibraryJsonClient>(); }});
}

}  // namespace basalt
