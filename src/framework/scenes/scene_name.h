#pragma once
// The game's scenes. A scene is registered and loaded under the enumerator's name as text.

#include <cstdint>
#include <optional>
#include <string_view>

namespace basalt {

enum class SceneName : int32_t { InitScene = 0, Game = 1 };

// "InitScene", "Game"; empty for a value outside the enumeration.
std::string_view ToString(SceneName scene);
// Exact enumerator name only.
std::optional<SceneName> ParseSceneName(std::string_view name);

}  // namespace basalt
