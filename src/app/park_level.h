#pragma once
// The park as a level file: one builder per building, with its authored values in one place.

#include "platform/core/scene.h"

namespace app {

void BuildParkLevel(ph::Scene& scene);

}  // namespace app
