#pragma once
// The level's rides, each behind a buying zone (the level's gates say when each zone shows).
// Buying a zone switches its ride on and plays the ride's build animation.

#include <map>
#include <string>

#include <glm/glm.hpp>

namespace ph {
class Node;
class Scene;
}  // namespace ph
namespace park {
class Attraction;
class BuyingZone;
}  // namespace park
namespace ui {
class UIManager;
}

namespace app {

struct Level;

// A buying zone of the park: its ring and disc on the ground (gone once bought), its trigger,
// its progress view; buying it switches `unlocked` on.
park::BuyingZone& BuildBuyingZone(ph::Scene& scene, ui::UIManager& ui, const std::string& name,
                                  const glm::vec3& at, int cost, ph::Node& unlocked);

struct ParkRides {
  park::Attraction* first = nullptr;  // bought in the tutorial
  park::BuyingZone* firstZone = nullptr;
  std::map<std::string, park::Attraction*> rides;  // by name
  std::map<std::string, park::BuyingZone*> zones;  // the rides' zones, by name
};
ParkRides BuildRides(ph::Scene& scene, ui::UIManager& ui, const Level& level);

}  // namespace app
