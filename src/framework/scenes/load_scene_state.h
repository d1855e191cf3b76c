/*
 * The states of a scene change; Error and Activated are final.
 */
#pragma once

#include <cstdint>

namespace basalt {

enum class LoadSceneState : int32_t { OnGoing = 0, Error = 1, Activated = 2 };

}  // namespace basalt
