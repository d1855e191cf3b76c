#pragma once
// The standard joint layout of a jointed figure and a builder for it. Only nodes and
// transforms: the game hangs its meshes on the joints.
//
// Layout (figure facing +z, x to its right, arms and legs hanging along -y at rest):
//
//   root
//   └─ Hips                 at hip height
//      ├─ Spine             at the hips; its top is the shoulder line
//      │  ├─ Head           at the top of the spine (the neck)
//      │  ├─ ArmL / ArmR    at the shoulders
//      │  │  └─ ElbowL / ElbowR   one upper arm below
//      ├─ LegL / LegR       at the hip sockets
//         └─ KneeL / KneeR  one thigh below
//
// Each joint's origin is its pivot, so rotating a joint swings everything below it.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/core/node.h"
#include "platform/core/object.h"

namespace ph {

enum class Joint : size_t {
  Hips,
  Spine,
  Head,
  ArmL,
  ArmR,
  ElbowL,
  ElbowR,
  LegL,
  LegR,
  KneeL,
  KneeR,
};
inline constexpr size_t kJointCount = 11;

// "Hips", "Spine", "Head", "ArmL" ...: the node names the animator looks for.
std::string_view JointName(Joint joint);

// Lengths in the figure's local units; `scale` multiplies all of them.
struct FigureProportions {
  float scale = 1.0f;
  float hipHeight = 0.5f;      // hips above the root: the length of a whole leg
  float thigh = 0.25f;         // hip socket to knee
  float hipHalfWidth = 0.08f;  // hips centre to each hip socket
  float spine = 0.32f;         // hips to shoulder line
  float shoulderHalfWidth = 0.16f;
  float upperArm = 0.16f;  // shoulder to elbow
  // Knees and elbows are optional; without them legs and arms are one stiff piece.
  bool knees = true;
  bool elbows = true;
};

// The joints the builder made (gone or empty where a joint was not made).
struct JointedFigure {
  std::array<Ref<Node>, kJointCount> joints;
  Ref<Node> Get(Joint j) const { return joints[static_cast<size_t>(j)]; }
};

// Creates the joint nodes below `root`, at rest (no rotation).
JointedFigure BuildJointedFigure(Node& root, const FigureProportions& proportions = {});

}  // namespace ph
