#include "framework/scenes/scene_name.h"

namespace basalt {

std::string_view ToString(SceneName scene) {
  switch (scene) {
    case SceneName::InitScene:
      return "InitScene";
    case SceneName::Game:
      return "Game";
  }
  return {};
}

std::optional<SceneName> ParseSceneName(std::string_view name) {
  if (name == "InitScene") return SceneName::InitScene;
  if (name == "Game") return SceneName::Game;
  return std::nullopt;
}

}  // namespace basalt
