/*
 * Converts scene names to text and back through one table, so both directions agree.
 */
#include "framework/scenes/scene_name.h"

#include <array>
#include <utility>

#include "platform/core/enum_names.h"

namespace basalt {
namespace {

// A new enumerator needs a row here and a larger array size.
constexpr std::array<std::pair<SceneName, std::string_view>, 2> kSceneNames{{
    {SceneName::InitScene, "InitScene"},
    {SceneName::Game, "Game"},
}};

}  // namespace

std::string_view ToString(SceneName scene) {
  return ph::EnumName(kSceneNames, scene);
}

std::optional<SceneName> ParseSceneName(std::string_view name) {
  return ph::EnumFromName(kSceneNames, name);
}

}  // namespace basalt
