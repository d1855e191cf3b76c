#pragma once
// FerroxVibroClient: the vibration client shipped with the framework, over the engine's
// haptics. It keeps no state of its own: the switch is the haptics' global flag, started from
// the stored VibroEnabled and written back to it.

#include <string_view>

#include "framework/vibro/vibro_client.h"

namespace ph {
class Engine;
class Haptics;
}  // namespace ph

namespace basalt {

class FerroxVibroClient : public VibroClient {
 public:
  // The engine template the settings asset names in `vibro.client`.
  static constexpr std::string_view kTemplateName = "FerroxVibroClient";

  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  void Init() override;
  void Call(VibroType vibroType) override;

 private:
  ph::Haptics& Haptics() const;
};

// Registers the template of every vibration client the framework ships.
void RegisterVibroClientTemplates(ph::Engine& engine);

}  // namespace basalt
