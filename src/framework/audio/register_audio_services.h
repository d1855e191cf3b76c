#pragma once
// The audio services live outside the framework library, so the app puts them into the boot's
// service list, in their fixed slots (group registry, settings, stream pool):
//
//   basalt::ServiceList services = basalt::ServiceList::Default();
//   basalt::RegisterAudioServices(services);
//   basalt::RegisterBootScene(engine, std::move(services));

#include "framework/boot/service_list.h"

namespace basalt {

void RegisterAudioServices(ServiceList& services);

}  // namespace basalt
