/*
 * Hooks the boot into the engine by registering the JSON client templates and a scene whose one
 * node gets an Initializer.
 */
#include "framework/boot/boot_scene.h"

#include <string>

#include "framework/boot/initializer.h"
#include "framework/json/json_manager.h"
#include "framework/scenes/scene_name.h"
#include "platform/core/engine.h"

namespace basalt {

void RegisterBootScene(ph::Engine& engine, ServiceList services) {
  RegisterJsonClientTemplates(engine);
  engine.RegisterScene(std::string(ToString(SceneName::InitScene)),
                       [services = std::move(services)](ph::Scene& scene) {
                         // The captured list is const here, so the component is handed a copy.
                         scene.CreateNode("Initializer").AddComponent<Initializer>(services);
                       });
}

}  // namespace basalt
