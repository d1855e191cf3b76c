/*
 * Turns named parameters into joint transforms once per frame. Rebind finds the joints and records
 * their rest pose; Advance then eases the parameters into blend weights, steps the walk cycle, has
 * the clips build a pose and hands it to ApplyPose. Footsteps found while stepping the cycle are
 * raised last, once the joints are in place.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/node.h"

namespace ph {

namespace {

// Depth-first, skipping subtrees that belong to another animator.
Node* FindJoint(const Node& node, std::string_view name, const Animator& self) {
  for (const auto& child : node.Children()) {
    // A node awaiting destruction may still carry a joint's name; skipping it lets a rebuilt
    // figure bind to its new joints.
    if (child->IsDestroyRequested()) continue;
    if (Animator* other = child->GetComponent<Animator>(); other && other != &self) continue;
    if (child->Name() == name) return child.get();
    if (Node* found = FindJoint(*child, name, self)) return found;
  }
  return nullptr;
}

// Exponential approach: frame-rate independent and deterministic for equal frame times.
float Approach(float current, float target, float dt, float timeConstant) {
  if (timeConstant <= 0) return target;
  // The gap to the target shrinks by exp(-dt / timeConstant). Going from 0 to 1 with dt equal to
  // the time constant leaves about 0.37 of the gap, so the result is about 0.63.
  return target + (current - target) * std::exp(-dt / timeConstant);
}

}  // namespace

Animator::Animator(const ProceduralClipSettings& settings) : _clips(settings) {}

void Animator::SetFloat(std::string_view name, float value) {
  // The maps compare with std::less<>, so a string_view is looked up directly and a std::string is
  // built only when a name is first set.
  auto it = _floats.find(name);
  if (it == _floats.end()) {
    _floats.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

float Animator::GetFloat(std::string_view name) const {
  auto it = _floats.find(name);
  return it == _floats.end() ? 0.0f : it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = _bools.find(name);
  if (it == _bools.end()) {
    _bools.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

bool Animator::GetBool(std::string_view name) const {
  auto it = _bools.find(name);
  return it != _bools.end() && it->second;
}

void Animator::Rebind() {
  for (size_t i = 0; i < kJointCount; ++i) {
    BoundJoint& b = _joints[i];
    Node* n = FindJoint(GetNode(), JointName(static_cast<Joint>(i)), *this);
    b.node = Ref<Node>(n);
    // Forgets the last write, so the next ApplyPose writes each joint found whatever its pose.
    b.written = false;
    if (n) {
      b.restRotation = n->LocalRotation();
      b.restPosition = n->LocalPosition();
    }
  }
  _bound = true;
}

size_t Animator::BoundJointCount() const {
  return static_cast<size_t>(
      std::count_if(_joints.begin(), _joints.end(), [](const BoundJoint& b) { return b.node; }));
}

void Animator::Start() {
  if (!_bound) Rebind();
}

void Animator::LateUpdate() {
  if (!_bound) Rebind();
  Advance(GetEngine().GetClock().deltaTime);
}

void Animator::Advance(float dt) {
  const ProceduralClipSettings& s = _clips.Settings();
  const float move = std::clamp(GetFloat(kMoveState), 0.0f, 1.0f);
  const float carry = GetBool(kCarrying) ? 1.0f : 0.0f;
  const float wave = GetBool(kWaving) ? 1.0f : 0.0f;
  if (!_primed) {
    _moveBlend = move;
    _carryBlend = carry;
    _waveBlend = wave;
    _primed = true;
  } else {
    _moveBlend = Approach(_moveBlend, move, dt, s.moveStateSmoothing);
    _carryBlend = Approach(_carryBlend, carry, dt, s.overlaySmoothing);
    _waveBlend = Approach(_waveBlend, wave, dt, s.overlaySmoothing);
  }

  // Wrapped hourly, since a float that kept growing would lose the precision to add small frame
  // times.
  _idleTime = std::fmod(_idleTime + dt, 3600.0f);
  _waveTime = std::fmod(_waveTime + dt, 3600.0f);

  // The cycle steps only while the figure is asked to move; its pace follows the eased
  // value so that a sudden start does not jump the legs.
  std::vector<const char*> contacts;
  if (move > s.footstepThreshold) {
    // Just after a start the eased value can still be near 0; the floor asks for a pace slightly
    // above the threshold, so the cycle gets going.
    const float rate = _clips.CyclesPerSecond(std::max(_moveBlend, s.footstepThreshold * 1.01f));
    float from = _phase;
    float to = _phase + rate * dt;
    // A frame is at most 0.1 s and a cycle is longer, but walk whole cycles anyway.
    while (to > from) {
      // Splits the step at the end of the cycle. From 0.9 with a step of 0.4, the first pass runs
      // to 1.0 without a contact, the second from 0 to 0.3, which crosses 0.25 and gives "Left";
      // the phase ends at 0.3. A contact counts on reaching its mark, so a frame that starts
      // exactly on the mark does not count it again.
      const float end = std::min(to, 1.0f);
      if (from < 0.25f && end >= 0.25f) contacts.push_back("Left");
      if (from < 0.75f && end >= 0.75f) contacts.push_back("Right");
      if (to < 1.0f) break;
      from = 0;
      to -= 1.0f;
    }
    _phase = to >= 1.0f ? 0.0f : to;
  }

  _pose = _clips.Locomotion(_idleTime, _phase, _moveBlend);
  // Carry and wave change the pose that Locomotion has just built, so they have to follow it.
  _clips.ApplyCarry(_pose, _carryBlend);
  _clips.ApplyWave(_pose, _waveTime, _waveBlend, HasJoint(Joint::ElbowR));
  ApplyPose();

  for (const char* foot : contacts) {
    // A handler may switch us off or destroy the figure; stop raising then.
    if (!IsActiveAndEnabled()) break;
    _onEvent.Raise(AnimationEvent{std::string(kFootstep), foot});
  }
}

void Animator::ApplyRestPose() {
  if (!_bound) Rebind();
  // The record of written values stays as it was, so ApplyPose notices joints moved by this and
  // poses them again once the animator runs.
  for (BoundJoint& b : _joints) {
    if (Node* n = b.node.Get()) {
      n->SetLocalRotation(b.restRotation);
      n->SetLocalPosition(b.restPosition);
    }
  }
}

void Animator::ApplyPose() {
  for (size_t i = 0; i < kJointCount; ++i) {
    BoundJoint& b = _joints[i];
    Node* n = b.node.Get();
    if (!n) continue;
    glm::vec3 pos = b.restPosition;
    if (static_cast<Joint>(i) == Joint::Hips) pos.y += _pose.hipBob;
    // Compares the joint with the last write. If anything else moved or turned it, both rotation
    // and position are set again, even when the pose is unchanged.
    const bool same = b.written && n->LocalRotation() == b.writtenRotation &&
                      n->LocalPosition() == b.writtenPosition;
    if (!same || _pose.euler[i] != b.writtenEuler) {
      n->SetLocalRotation(b.restRotation * EulerToQuat(_pose.euler[i]));
      b.writtenEuler = _pose.euler[i];
      // Read back from the node, so the next comparison uses the value it really holds, even if
      // storing altered it slightly.
      b.writtenRotation = n->LocalRotation();
    }
    if (!same || pos != b.writtenPosition) {
      n->SetLocalPosition(pos);
      b.writtenPosition = pos;
    }
    b.written = true;
  }
}

}  // namespace ph
