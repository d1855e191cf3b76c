/*
 * Computes figure poses from time, step phase and move state, keeping nothing but the settings
 * between calls. Locomotion blends in two stages: Stride mixes the walk and run amplitudes, then
 * Lerp fades the result in over Idle. The overlays rewrite arm joints of a finished pose, so they
 * go after Locomotion. When both are applied at full weight, the later one decides the right arm.
 */
#include "platform/anim/procedural_clips.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace ph {

namespace {
constexpr float kTau = glm::two_pi<float>();

float Mix(float a, float b, float t) {
  return a + (b - a) * t;
}
}  // namespace

FigurePose Lerp(const FigurePose& a, const FigurePose& b, float t) {
  FigurePose out;
  // Angles are mixed component by component, not as rotations, and t is not clamped.
  for (size_t i = 0; i < kJointCount; ++i) out.euler[i] = glm::mix(a.euler[i], b.euler[i], t);
  out.hipBob = Mix(a.hipBob, b.hipBob, t);
  return out;
}

// Jumps from 0 to the slowest rate just past the threshold, then climbs along two straight lines
// that meet at the walk. With the default settings, m = 0.35 is halfway up the first line and
// gives 0.7; m = 0.825 is halfway up the second and gives 1.175.
float ProceduralClips::CyclesPerSecond(float m) const {
  m = std::clamp(m, 0.0f, 1.0f);
  if (m <= _s.footstepThreshold) return 0;
  if (m <= _s.walkMoveState) {
    const float span = std::max(_s.walkMoveState - _s.footstepThreshold, 1e-6f);
    return Mix(_s.slowestCyclesPerSecond, _s.walkCyclesPerSecond,
               (m - _s.footstepThreshold) / span);
  }
  const float span = std::max(1.0f - _s.walkMoveState, 1e-6f);
  return Mix(_s.walkCyclesPerSecond, _s.runCyclesPerSecond, (m - _s.walkMoveState) / span);
}

FigurePose ProceduralClips::Idle(float t) const {
  FigurePose p;
  const float breath = std::sin(kTau * _s.idleBreathsPerSecond * t);
  p[Joint::Spine].x = _s.idleSpineDegrees * breath;
  // The head is a child of the spine, so turning it back by half leaves it half of the spine's
  // sway.
  p[Joint::Head].x = -0.5f * _s.idleSpineDegrees * breath;
  // Stays between 0.6 and 1.4 times the setting (2.4 to 5.6 degrees for 4), so the arms never
  // cross into the body.
  const float arm = _s.idleArmDegrees * (1.0f + 0.4f * breath);
  p[Joint::ArmL].z = -arm;
  p[Joint::ArmR].z = arm;
  p[Joint::ElbowL].x = p[Joint::ElbowR].x = -6.0f;
  p.hipBob = _s.idleBob * breath;
  return p;
}

// Walk and run share the same curves and differ only in amplitude, so changing `run` never shifts
// the feet within the cycle. For a default walk at phase 0.25, s = 1 and c = 0: left leg -28,
// right leg 28, both knees 5, hips 0.025 down.
FigurePose ProceduralClips::Stride(float phase, float run) const {
  FigurePose p;
  const float s = std::sin(kTau * phase);
  const float c = std::cos(kTau * phase);
  const float leg = Mix(_s.walkLegDegrees, _s.runLegDegrees, run);
  const float knee = Mix(_s.walkKneeDegrees, _s.runKneeDegrees, run);
  const float arm = Mix(_s.walkArmDegrees, _s.runArmDegrees, run);
  const float elbow = Mix(_s.walkElbowDegrees, _s.runElbowDegrees, run);
  const float lean = Mix(_s.walkLeanDegrees, _s.runLeanDegrees, run);
  const float bob = Mix(_s.walkBob, _s.runBob, run);

  // Left leg forward at 0.25, right at 0.75; each knee folds while its foot swings through
  // (around phase 0 for the left, 0.5 for the right) and is nearly straight on contact.
  p[Joint::LegL].x = -leg * s;
  p[Joint::LegR].x = leg * s;
  // Only the positive half of the cosine folds the knee; for the other half of the cycle it rests
  // at 5 degrees.
  p[Joint::KneeL].x = 5.0f + knee * std::max(0.0f, c);
  p[Joint::KneeR].x = 5.0f + knee * std::max(0.0f, -c);
  // Arms swing against the legs.
  p[Joint::ArmL].x = arm * s;
  p[Joint::ArmR].x = -arm * s;
  p[Joint::ArmL].z = -4.0f;
  p[Joint::ArmR].z = 4.0f;
  p[Joint::ElbowL].x = elbow;
  p[Joint::ElbowR].x = elbow;
  p[Joint::Spine].x = lean;
  p[Joint::Spine].y = _s.walkTwistDegrees * s;
  // The head gives back part of the lean and all of the twist it inherits from the spine, which
  // keeps the face pointing ahead.
  p[Joint::Head].x = -0.6f * lean;
  p[Joint::Head].y = -_s.walkTwistDegrees * s;
  // Lowest when both feet are down (legs spread), highest as one leg passes the other.
  p.hipBob = -bob * (1.0f - std::abs(c));
  return p;
}

FigurePose ProceduralClips::Locomotion(float idleTime, float phase, float m) const {
  m = std::clamp(m, 0.0f, 1.0f);
  const FigurePose idle = Idle(idleTime);
  if (m <= 0) return idle;
  const float walkWeight = std::min(1.0f, m / std::max(_s.walkMoveState, 1e-6f));
  // The lower bound on the divisor avoids 0 / 0 when walkMoveState is 1. With the defaults, m =
  // 0.325 gives half idle and half walk; m = 0.825 gives no idle and a stride midway between walk
  // and run.
  const float runWeight =
      std::clamp((m - _s.walkMoveState) / std::max(1.0f - _s.walkMoveState, 1e-6f), 0.0f, 1.0f);
  return Lerp(idle, Stride(phase, runWeight), walkWeight);
}

void ProceduralClips::ApplyCarry(FigurePose& pose, float w) const {
  if (w <= 0) return;
  const glm::vec3 armL{_s.carryArmDegrees, 0, -_s.carryArmSpreadDegrees};
  const glm::vec3 armR{_s.carryArmDegrees, 0, _s.carryArmSpreadDegrees};
  const glm::vec3 elbow{_s.carryElbowDegrees, 0, 0};
  // Mixing toward fixed angles, rather than adding them, makes the arm swing of the stride vanish
  // at full weight.
  pose[Joint::ArmL] = glm::mix(pose[Joint::ArmL], armL, w);
  pose[Joint::ArmR] = glm::mix(pose[Joint::ArmR], armR, w);
  pose[Joint::ElbowL] = glm::mix(pose[Joint::ElbowL], elbow, w);
  pose[Joint::ElbowR] = glm::mix(pose[Joint::ElbowR], elbow, w);
}

void ProceduralClips::ApplyWave(FigurePose& pose, float t, float w, bool hasElbow) const {
  if (w <= 0) return;
  const float swing = _s.waveSwingDegrees * std::sin(kTau * _s.wavesPerSecond * t);
  glm::vec3 arm{-10.0f, 0, _s.waveArmDegrees};
  glm::vec3 elbow{0, 0, 0};
  if (hasElbow) {
    elbow.z = swing;
  } else {
    // Without an elbow the shoulder takes the swing, moving between 125 and 175 degrees with the
    // defaults.
    arm.z += swing;
  }
  pose[Joint::ArmR] = glm::mix(pose[Joint::ArmR], arm, w);
  pose[Joint::ElbowR] = glm::mix(pose[Joint::ElbowR], elbow, w);
}

}  // namespace ph
