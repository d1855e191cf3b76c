#pragma once
// The tweens the game starts. Each one plays at once (see TweenManager for the frame it
// first moves in), reads its start value when it starts unless From gives one, uses the
// library's default ease until SetEase, and belongs to its node (or `lifeTarget`): when that
// is destroyed the tween dies silently.
//
// Angles are Euler degrees in the engine's order (z, then x, then y).

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/math.h"
#include "platform/core/node.h"
#include "platform/tween/tween.h"

namespace ph {

enum class RotateMode {
  Shortest,   // spherical blend from the current orientation to the target: never beyond 180
  Beyond360,  // each Euler angle blended on its own: 1800 degrees make five full turns
};

// Which rotation a look-at may change; the others keep their start.
enum class AxisConstraint { None, X, Y, Z };

enum class PathType { Linear };  // straight segments between the points
enum class PathMode {
  Full3D,     // orientation follows the path up and down
  TopDown2D,  // orientation turns about y only
};

struct PathOptions {
  PathType type = PathType::Linear;
  PathMode mode = PathMode::Full3D;
  // Samples per segment of a curved path; straight segments need none.
  int resolution = 10;
  bool orientAlongPath = false;
  // How far ahead on the path, as a fraction of its length, the node looks.
  float lookAhead = 0.01f;
  glm::vec3 up = kUp;
};

// --- Nodes ----------------------------------------------------------------------------
Tween MoveTo(Node& node, const glm::vec3& position, float duration);
Tween LocalMoveTo(Node& node, const glm::vec3& localPosition, float duration);
// Travels to `position` in `jumps` hops, each rising `power` above the straight line (world
// up, or the parent's up for the local one) and landing back on it; the end is exact. The
// travel along the line uses the ease; each hop's height is a parabola in time.
Tween JumpTo(Node& node, const glm::vec3& position, float power, int jumps, float duration);
Tween LocalJumpTo(Node& node, const glm::vec3& localPosition, float power, int jumps,
                  float duration);
Tween RotateTo(Node& node, const glm::vec3& eulerDegrees, float duration,
               RotateMode mode = RotateMode::Shortest);
Tween LocalRotateTo(Node& node, const glm::vec3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Shortest);
Tween ScaleTo(Node& node, const glm::vec3& scale, float duration);
Tween ScaleTo(Node& node, float uniformScale, float duration);
// Turns the node to face `worldPoint` as seen from where it stands when the tween starts.
Tween LookAt(Node& node, const glm::vec3& worldPoint, float duration,
             AxisConstraint axis = AxisConstraint::None, const glm::vec3& up = kUp);
// From the node's position at the start through `worldPoints` at an even speed (the ease
// maps time to distance along the path).
Tween PathTo(Node& node, std::vector<glm::vec3> worldPoints, float duration,
             const PathOptions& options = {});

// --- Values reached through a getter and a setter ---------------------------------------
// The tweens above are built on these; UI and materials use them with their own accessors.
Tween TweenTo(std::function<float()> get, std::function<void(float)> set, float target,
              float duration, Ref<Object> lifeTarget = {});
Tween TweenTo(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
              const glm::vec2& target, float duration, Ref<Object> lifeTarget = {});
Tween TweenTo(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
              const glm::vec3& target, float duration, Ref<Object> lifeTarget = {});
Tween TweenTo(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
              const glm::vec4& target, float duration, Ref<Object> lifeTarget = {});

Tween ColorTo(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
              const glm::vec4& target, float duration, Ref<Object> lifeTarget = {});
// Only the alpha moves; red, green and blue are read back each update and kept.
Tween FadeTo(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, float alpha,
             float duration, Ref<Object> lifeTarget = {});
// A UI rectangle's anchored position.
Tween AnchorPosTo(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                  const glm::vec2& target, float duration, Ref<Object> lifeTarget = {});
// A plain number from `from` to `to`; `onValue` gets it after every update.
Tween ValueTo(float from, float to, float duration, std::function<void(float)> onValue,
              Ref<Object> lifeTarget = {});

}  // namespace ph
