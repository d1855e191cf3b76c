#pragma once
// The visitor figure's meshes: built once and shared by every visitor, so a crowd draws in one
// instanced call per part, each visitor in its own colours. Every part has a coarser stand-in
// for a figure seen small (the park zoomed out, the far end of a queue).

#include <memory>

#include "platform/anim/jointed_figure.h"
#include "platform/render/mesh.h"

namespace app {

inline constexpr float kVisitorFigureScale = 1.3f;

// Where the hair sits from the head's centre and how it is squashed, and where a shoe sits from
// the far end of its leg (times the figure's scale). The template places them so, and the
// tiniest meshes that join them to the head and the leg are built so.
inline constexpr glm::vec3 kHairFromHead{0, 0.03f, -0.02f};
inline constexpr glm::vec3 kHairScale{1.0f, 0.7f, 1.0f};
inline constexpr glm::vec3 kShoeFromFoot{0, 0.025f, 0.03f};

// The visitor's joints: the figure scaled up, with stiff forearms and shins.
ph::FigureProportions VisitorProportions();

// At their tiniest the head and its hair, an arm and its hand, a leg and its shoe are drawn as
// one two-tone mesh each: the head, arm and leg then want two materials (their own, then the
// smaller part's).
struct VisitorMeshes {
  std::shared_ptr<ph::Mesh> pelvis, torso, head, hair, arm, hand, leg, shoe;
  // Clothes a ticket buys.
  std::shared_ptr<ph::Mesh> cap, sash;
};

const VisitorMeshes& SharedVisitorMeshes();

}  // namespace app
