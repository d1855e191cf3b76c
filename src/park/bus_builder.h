#pragma once
// The bus template: a low-poly coach (body, windows, roof, wheels, lights) that looks along
// +z, the way it drives, with the Bus component on its root.

#include <string_view>

namespace ph {
class Engine;
class Node;
}  // namespace ph

namespace park {

inline constexpr std::string_view kBusTemplateName = "Bus";

void BuildBus(ph::Node& root);
// Registers BuildBus as the template kBusTemplateName.
void RegisterBusTemplate(ph::Engine& engine);

}  // namespace park
