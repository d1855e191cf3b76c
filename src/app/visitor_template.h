#pragma once
// The visitor template: a low-poly jointed figure in one of a few colour schemes, with
// clothes that appear once it has a ticket, a blob shadow, ride and happiness particles, an
// animator, its movers and its ragdoll.

#include <string_view>

namespace ph {
class Engine;
class Node;
}  // namespace ph

namespace app {

inline constexpr std::string_view kVisitorTemplateName = "Visitor";

// Builds one visitor below `root` (the Customer sits on root).
void BuildVisitor(ph::Node& root);
// Registers BuildVisitor as the template kVisitorTemplateName.
void RegisterVisitorTemplate(ph::Engine& engine);

}  // namespace app
