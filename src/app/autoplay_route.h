#pragma once
// How the bot finds its way round what stands in the park: a straight walk when nothing static
// (a building, a hedge, a fence) is in the way, else a point to walk to first, from which the
// goal is in sight. Visitors, carried figures and the player himself do not count: they move.

#include <optional>

#include <glm/vec3.hpp>

namespace ph {
class Engine;
class Node;
}  // namespace ph

namespace app {

// Nothing static within a body's width of the straight line from `from` to `to`, up to the
// last stretch before `to` (a goal may stand against its building).
bool ClearWay(ph::Engine& engine, const ph::Node& player, const glm::vec3& from,
              const glm::vec3& to);

// A point in the clear from `from` that makes the shortest walk to `to`, preferring points
// from which `to` is in sight; none when every direction is closed.
std::optional<glm::vec3> Waypoint(ph::Engine& engine, const ph::Node& player, const glm::vec3& from,
                                  const glm::vec3& to);

}  // namespace app
