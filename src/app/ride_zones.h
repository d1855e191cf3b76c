#pragma once
// The slice's rides, each behind a buying zone: the spinning ride's zone is open from the
// start, the boat's appears once the spinning ride is bought, the track ride's once the boat
// is. Buying a zone switches its ride on and plays the ride's build animation.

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

// A buying zone of the slice: its ring and disc on the ground (gone once bought), its trigger,
// its progress view; buying it switches `unlocked` on.
park::BuyingZone& BuildBuyingZone(ph::Scene& scene, ui::UIManager& ui, const std::string& name,
                                  const glm::vec3& at, int cost, ph::Node& unlocked);

struct SliceRides {
  park::Attraction* first = nullptr;  // the spinning ride, bought in the tutorial
  park::BuyingZone* firstZone = nullptr;
  park::BuyingZone* secondZone = nullptr;  // the boat's, shown at the tutorial's end
};
SliceRides BuildRides(ph::Scene& scene, ui::UIManager& ui);

}  // namespace app
