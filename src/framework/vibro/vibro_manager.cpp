#include "framework/vibro/vibro_manager.h"

#include <string>

#include "framework/basalt_settings.h"
#include "framework/vibro/ferrox_vibro_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace basalt {

void VibroManager::SetUp() {
  const VibroManagerSettings& settings = BasaltSettings::Instance().vibro;
  if (!settings.enabled) return;

  ph::Engine& engine = GetEngine();
  // The shipped client needs no registration by the app: the service brings its own.
  if (!engine.FindTemplate(FerroxVibroClient::kTemplateName)) RegisterVibroClientTemplates(engine);
  const ph::Template* t = BasaltSettings::FindTemplate(engine, settings.client, "vibro.client");
  if (!t) return;
  ph::Node& copy = engine.Instantiate(*t);
  VibroClient* client = copy.GetComponentInChildren<VibroClient>(true);
  if (!client) {
    ph::log::Error("BasaltSettings: template '" + settings.client +
                   "' named by 'vibro.client' carries no vibration client.");
    engine.Destroy(copy);
    return;
  }
  _vibroClient = ph::Ref<VibroClient>(*client);
  client->Init();
  engine.DontDestroyOnLoad(copy);
}

void VibroManager::Call(VibroType vibroType) {
  if (VibroClient* client = _vibroClient.Get()) client->Call(vibroType);
}

bool VibroManager::Enabled() const {
  const VibroClient* client = _vibroClient.Get();
  return client && client->Enabled();
}

void VibroManager::SetEnabled(bool enabled) {
  VibroClient* client = _vibroClient.Get();
  // Nothing to switch: an event would announce a state that Enabled() does not show.
  if (!client) return;
  client->SetEnabled(enabled);
  _onEnabled.Raise(enabled);
}

}  // namespace basalt
