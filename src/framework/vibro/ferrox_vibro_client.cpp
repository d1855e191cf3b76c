#include "framework/vibro/ferrox_vibro_client.h"

#include "framework/data/data_manager.h"
#include "platform/core/engine.h"
#include "platform/haptics/haptics.h"

namespace basalt {

ph::Haptics& FerroxVibroClient::Haptics() const {
  return GetEngine().System<ph::Haptics>();
}

void FerroxVibroClient::Init() {
  Haptics().SetEnabled(DataManager::Instance().DataContainer().VibroEnabled());
}

bool FerroxVibroClient::Enabled() const {
  return Haptics().IsEnabled();
}

void FerroxVibroClient::SetEnabled(bool enabled) {
  Haptics().SetEnabled(enabled);
  DataManager::Instance().DataContainer().SetVibroEnabled(enabled);
}

void FerroxVibroClient::Call(VibroType vibroType) {
  ph::Haptics& haptics = Haptics();
  // While the haptics' flag is off each of these produces nothing: that is the user's switch.
  switch (vibroType) {
    case VibroType::ImpactLight:
      return haptics.LightImpact();
    case VibroType::ImpactMedium:
      return haptics.MediumImpact();
    case VibroType::ImpactHeavy:
      return haptics.HeavyImpact();
    case VibroType::NotificationSuccess:
      return haptics.Success();
    case VibroType::NotificationWarning:
      return haptics.Warning();
    case VibroType::NotificationError:
      return haptics.Failure();
    case VibroType::Selection:
      return haptics.Selection();
    case VibroType::Vibrate:
      return haptics.Vibrate();
  }
  // A value from outside the table (an authored number, a newer build's kind).
  haptics.Default();
}

void RegisterVibroClientTemplates(ph::Engine& engine) {
  engine.RegisterTemplate({std::string(FerroxVibroClient::kTemplateName),
                           [](ph::Node& root) { root.AddComponent<FerroxVibroClient>(); }});
}

}  // namespace basalt
