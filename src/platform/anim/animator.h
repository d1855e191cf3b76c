#pragma once
// Animator: parameters by name, procedural clips posing a jointed figure, animation events.
//
//   auto& anim = figureNode.AddComponent<ph::Animator>();
//   anim.SetFloat("MoveState", 0.7f);          // 0 stand, ~0.65 walk, 1 run
//   anim.SetBool("Carrying", true);            // arms up, holding a stack
//   auto token = anim.OnAnimationEvent().Subscribe([](const ph::AnimationEvent& e) {
//     if (e.name == "Footstep") ...;           // e.stringParameter: "Left" or "Right"
//   });
//
// The joints ("Hips", "Spine", ... see jointed_figure.h) are looked up by name below the
// animator's node when it starts (or on Rebind()); the search does not enter nodes that carry
// an animator of their own, so a carried figure's joints are never taken for ours. While the
// animator is enabled it owns its joints' local transforms and sets them every LateUpdate
// (after movement and tweens have set the parameters for this frame): rest rotation times
// the pose, rest position plus the hip bob. A disabled animator (SetEnabled(false), or its
// node inactive) leaves the joints where they are and raises no events; a ragdoll may take
// over. Everything runs on the engine's scaled frame time, so the same frames give the same
// poses and the same events.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "platform/anim/jointed_figure.h"
#include "platform/anim/procedural_clips.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace ph {

struct AnimationEvent {
  std::string name;             // "Footstep"
  std::string stringParameter;  // for footsteps the foot that struck: "Left" or "Right"
};

class Animator : public Component {
 public:
  // Parameter names the clips read.
  static constexpr std::string_view kMoveState = "MoveState";
  static constexpr std::string_view kCarrying = "Carrying";
  static constexpr std::string_view kWaving = "Waving";
  static constexpr std::string_view kFootstep = "Footstep";

  explicit Animator(const ProceduralClipSettings& settings = {});

  // Unknown names read as 0 / false; any name may be set.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  Event<const AnimationEvent&>& OnAnimationEvent() { return _onEvent; }

  // Looks the joints up again (after the figure below was rebuilt); keeps their current
  // local transforms as the rest pose.
  void Rebind();
  // Sets every joint to its rest pose now, as a figure lies still (carried, say) while the
  // animator is off; nothing else changes.
  void ApplyRestPose();
  bool HasJoint(Joint j) const { return static_cast<bool>(_joints[static_cast<size_t>(j)].node); }
  size_t BoundJointCount() const;

  // Where the step cycle stands (0..1; left contact at 0.25, right at 0.75) and the pose
  // last applied, for tests and debugging views.
  float CyclePhase() const { return _phase; }
  const FigurePose& CurrentPose() const { return _pose; }
  const ProceduralClips& Clips() const { return _clips; }
  ProceduralClipSettings& Settings() { return _clips.Settings(); }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  struct BoundJoint {
    Ref<Node> node;
    glm::quat restRotation{1, 0, 0, 0};
    glm::vec3 restPosition{0};
    // What this animator last wrote, so that a joint whose pose has not changed (a standing
    // figure's legs) is not written again; anyone else writing the joint shows as a change.
    bool written = false;
    glm::vec3 writtenEuler{0};
    glm::quat writtenRotation{1, 0, 0, 0};
    glm::vec3 writtenPosition{0};
  };

  void Advance(float dt);
  void ApplyPose();

  ProceduralClips _clips;
  std::map<std::string, float, std::less<>> _floats;
  std::map<std::string, bool, std::less<>> _bools;
  Event<const AnimationEvent&> _onEvent;

  std::array<BoundJoint, kJointCount> _joints;
  bool _bound = false;
  bool _primed = false;  // blends start at their targets on the first posed frame
  float _phase = 0;
  float _idleTime = 0;
  float _waveTime = 0;
  float _moveBlend = 0;
  float _carryBlend = 0;
  float _waveBlend = 0;
  FigurePose _pose;
};

}  // namespace ph
