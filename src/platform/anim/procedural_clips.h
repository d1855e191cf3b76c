#pragma once
// The figure's clips, computed rather than keyed: idle breathing, a walk and a run that share
// one step cycle, and the carrying and waving overlays for the arms. A pose is an offset from
// each joint's rest rotation (Euler degrees, as the engine's API takes them) plus a hip bob.
//
// Angle conventions (figure facing +z, limbs hanging along -y):
//   x < 0 swings an arm or a leg forward, x > 0 back; x > 0 on a knee folds the shin back,
//   x < 0 on an elbow folds the forearm forward; x > 0 leans the spine forward;
//   z > 0 lifts the right arm out to the side, z < 0 the left one.
//
// Step cycle: phase 0..1 per cycle of two steps. The left foot strikes the ground at
// phase 0.25 (left leg furthest forward), the right foot at 0.75.

#include <array>

#include <glm/glm.hpp>

#include "platform/anim/jointed_figure.h"

namespace ph {

struct FigurePose {
  std::array<glm::vec3, kJointCount> euler{};
  float hipBob = 0;  // height of the hips above their rest position (local units)

  glm::vec3& operator[](Joint j) { return euler[static_cast<size_t>(j)]; }
  const glm::vec3& operator[](Joint j) const { return euler[static_cast<size_t>(j)]; }
};

FigurePose Lerp(const FigurePose& a, const FigurePose& b, float t);

struct ProceduralClipSettings {
  // "MoveState" at which the walk is fully in; 1 is a full run. Between the two the walk
  // blends into the run; below the walk it blends into idle.
  float walkMoveState = 0.65f;
  // Below this "MoveState" the figure stands: the step cycle halts and no footsteps come.
  float footstepThreshold = 0.05f;
  // Step cycles (two footsteps each) per second.
  float slowestCyclesPerSecond = 0.5f;  // just above the threshold
  float walkCyclesPerSecond = 0.9f;
  float runCyclesPerSecond = 1.45f;

  float idleBreathsPerSecond = 0.25f;
  float idleSpineDegrees = 2.0f;
  float idleArmDegrees = 4.0f;  // arms held slightly out, swaying with the breath
  float idleBob = 0.004f;

  float walkLegDegrees = 28.0f;
  float runLegDegrees = 45.0f;
  float walkKneeDegrees = 30.0f;
  float runKneeDegrees = 75.0f;
  float walkArmDegrees = 24.0f;
  float runArmDegrees = 45.0f;
  float walkElbowDegrees = -12.0f;
  float runElbowDegrees = -75.0f;
  float walkLeanDegrees = 3.0f;
  float runLeanDegrees = 12.0f;
  float walkTwistDegrees = 4.0f;
  float walkBob = 0.025f;
  float runBob = 0.05f;

  // Both arms raised high and a little forward, elbows bent, as if holding a stack above
  // the head.
  float carryArmDegrees = -155.0f;
  float carryArmSpreadDegrees = 8.0f;
  float carryElbowDegrees = -25.0f;

  // The right arm up at the side; the forearm (or the whole arm, without elbows) waves.
  float waveArmDegrees = 150.0f;
  float waveSwingDegrees = 25.0f;
  float wavesPerSecond = 2.0f;

  // Time constants (seconds) with which the blends follow their parameters, so that a
  // jump of "MoveState" or a switch of "Carrying" does not snap the limbs. 0: no easing.
  float moveStateSmoothing = 0.1f;
  float overlaySmoothing = 0.15f;
};

class ProceduralClips {
 public:
  explicit ProceduralClips(const ProceduralClipSettings& settings = {}) : _s(settings) {}
  const ProceduralClipSettings& Settings() const { return _s; }
  ProceduralClipSettings& Settings() { return _s; }

  // Step cycles per second at this "MoveState": 0 at or below the threshold, then rising
  // strictly up to the run.
  float CyclesPerSecond(float moveState) const;

  // Idle at `idleTime` seconds of breathing, blended with the walk/run at `phase` by
  // `moveState`.
  FigurePose Locomotion(float idleTime, float phase, float moveState) const;
  FigurePose Idle(float idleTime) const;
  FigurePose Walk(float phase) const { return Stride(phase, 0); }
  FigurePose Run(float phase) const { return Stride(phase, 1); }

  // Overlays on the arms, weight 0..1.
  void ApplyCarry(FigurePose& pose, float weight) const;
  void ApplyWave(FigurePose& pose, float waveTime, float weight, bool hasElbow) const;

 private:
  FigurePose Stride(float phase, float run) const;
  ProceduralClipSettings _s;
};

}  // namespace ph
