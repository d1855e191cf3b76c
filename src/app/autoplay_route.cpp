#include "app/autoplay_route.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace app {

namespace {

// Rays run at knee height, one down the middle and one along each shoulder.
constexpr float kRayHeight = 0.5f, kHalfBody = 0.4f;
// Hits this close to the goal are the goal's own building.
constexpr float kGoalSlack = 1.5f;
// A way into sight of the goal is worth this many metres of walking.
constexpr float kOutOfSight = 15.0f;

bool Static(const ph::Collider& c, const ph::Node& player) {
  for (const ph::Node* n = &c.GetNode(); n; n = n->Parent())
    if (n == &player || n->GetComponent<ph::Rigidbody>()) return false;
  return true;
}

// The first static hit along the ray within `length`, looking past moving things.
bool Blocked(const ph::PhysicsWorld& world, const ph::Node& player, glm::vec3 origin,
             const glm::vec3& dir, float length) {
  for (int i = 0; i < 6 && length > 0; ++i) {
    auto hit = world.Raycast(origin, dir, length);
    if (!hit || !hit->collider) return false;
    if (Static(*hit->collider, player)) return true;
    const float past = hit->distance + 0.05f;
    origin += dir * past;
    length -= past;
  }
  return false;
}

}  // namespace

bool ClearWay(ph::Engine& engine, const ph::Node& player, const glm::vec3& from,
              const glm::vec3& to) {
  glm::vec3 d = to - from;
  d.y = 0;
  const float length = glm::length(d) - kGoalSlack;
  if (length <= 0) return true;
  d = glm::normalize(d);
  const glm::vec3 side = glm::vec3(-d.z, 0, d.x) * kHalfBody;
  const glm::vec3 start{from.x, kRayHeight, from.z};
  const auto& world = ph::PhysicsWorld::Of(engine);
  for (const glm::vec3& offset : {glm::vec3(0), side, -side})
    if (Blocked(world, player, start + offset, d, length)) return false;
  return true;
}

std::optional<glm::vec3> Waypoint(ph::Engine& engine, const ph::Node& player, const glm::vec3& from,
                                  const glm::vec3& to) {
  std::optional<glm::vec3> best;
  float bestCost = 0;
  for (float radius : {2.5f, 5.0f, 8.0f, 12.0f}) {
    for (int k = 0; k < 16; ++k) {
      const float a = glm::two_pi<float>() * static_cast<float>(k) / 16.0f;
      const glm::vec3 p = from + glm::vec3(std::cos(a), 0, std::sin(a)) * radius;
      // Reached in the clear, the whole way (ClearWay spares the last stretch).
      if (!ClearWay(engine, player, from, p + glm::normalize(p - from) * kGoalSlack)) continue;
      const float cost =
          radius + glm::length(to - p) + (ClearWay(engine, player, p, to) ? 0.0f : kOutOfSight);
      if (!best || cost < bestCost) {
        best = p;
        bestCost = cost;
      }
    }
  }
  return best;
}

}  // namespace app
