#pragma once
// The slice's rides, each behind a buying zone: the spinning ride's zone is open from the
// start, the boat's appears once the spinning ride is bought, the track ride's once the boat
// is. Buying a zone switches its ride on and plays the ride's build animation.

namespace ph {
class Scene;
}
namespace ui {
class UIManager;
}

namespace app {

void BuildRides(ph::Scene& scene, ui::UIManager& ui);

}  // namespace app
