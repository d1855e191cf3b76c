#pragma once
// The physics side of the visitor template, in its own file: the engine's physics joints and
// the figure's joint names cannot share one translation unit.

#include <glm/glm.hpp>

namespace ph {
class Engine;
class Node;
class Rigidbody;
}  // namespace ph

namespace park {

class RagdollPart;

// Limbs touch only the ground: a limb catching on the player, a wall or the visitor below in
// the stack would tug the whole pile about.
inline constexpr int kVisitorLimbLayer = 9;

enum class RagdollShape { Box, Sphere, Capsule };

struct RagdollPieceSpec {
  RagdollShape shape = RagdollShape::Capsule;
  glm::vec3 size{0.1f};  // box: edges; sphere: x is the radius; capsule: x radius, y height
  glm::vec3 center{0.0f};
  // How far a limb swings from its rest pose, degrees: enough to hang limp, little enough
  // that a visitor lying across the stack still reads as lying.
  float swing = 45.0f;
};

// Makes `node` a ragdoll piece: a kinematic body with its collider and, when it hangs from
// another body, a limb joint to it.
RagdollPart& MakeRagdollPiece(ph::Node& node, const RagdollPieceSpec& spec,
                              ph::Rigidbody* hangsFrom);
ph::Rigidbody* BodyOf(ph::Node& node);
// Takes the limb layer out of every collision pair but the ground.
void IsolateVisitorLimbLayer(ph::Engine& engine);

}  // namespace park
