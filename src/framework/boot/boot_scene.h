#pragma once
// The boot scene "InitScene": one node, "Initializer", carrying the Initializer.

#include "framework/boot/service_list.h"

namespace ph {
class Engine;
}

namespace basalt {

// Registers "InitScene" (booting with `services`) and the framework's own templates (the JSON
// clients). The app enters the scene with engine.LoadScene("InitScene").
void RegisterBootScene(ph::Engine& engine, ServiceList services = ServiceList::Default());

}  // namespace basalt
