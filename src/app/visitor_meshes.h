#pragma once
// The visitor figure's meshes: built once and shared by every visitor, so a crowd draws in one
// instanced call per part, each visitor in its own colours. Every part has a coarser stand-in
// for a figure seen small (the park zoomed out, the far end of a queue).

#include <memory>

#include "platform/anim/jointed_figure.h"
#include "platform/render/mesh.h"

namespace app {

inline constexpr float kVisitorFigureScale = 1.3f;

// The visitor's joints: the figure scaled up, with stiff forearms and shins.
ph::FigureProportions VisitorProportions();

struct VisitorMeshes {
  std::shared_ptr<ph::Mesh> pelvis, torso, head, hair, arm, hand, leg, shoe;
  // Clothes a ticket buys.
  std::shared_ptr<ph::Mesh> cap, sash;
};

const VisitorMeshes& SharedVisitorMeshes();

}  // namespace app
