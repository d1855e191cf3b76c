#pragma once
// The park of a level file: one builder per building, each taking its authored values.

#include "platform/core/scene.h"

namespace app {

struct Level;

void BuildParkLevel(ph::Scene& scene, const Level& level);

}  // namespace app
