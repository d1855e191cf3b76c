// Whole slices played through, looked at every frame as a player would: no visitor's limb
// leaves its joint, and no visitor walks about lying down.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game_runs.h"
#include "park/customer.h"
#include "park/ragdoll_controller.h"
#include "park/ragdoll_part.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"

namespace {

using namespace app_test;

// Clear of its socket by more than a neck is long: a part seen apart from its body. A limp
// limb's joint gives by up to 0.1 m before it is put back on.
constexpr float kDetached = 0.2f;
// A walker leaning further than this from upright lies rather than walks.
constexpr float kUprightCos = 0.8f;  // about 37 degrees
constexpr float kWalkingSpeed = 0.5f;

struct Watch {
  int frames = 0;
  int detachedParts = 0;  // summed over frames
  int lyingWalkers = 0;
  int walkersSeen = 0;
  std::string firstFault;
};

class SlicePicture {
 public:
  explicit SlicePicture(ph::Engine& engine) : _engine(engine) {}

  void Look(Watch& w) {
    ++w.frames;
    const float dt = _engine.GetClock().deltaTime;
    for (park::Customer* c : _engine.FindComponents<park::Customer>()) {
      ph::Node& root = c->GetNode();
      const uint64_t id = root.InstanceId();
      bool limp = false;
      if (const park::RagdollController* rc = c->RagdollController()) {
        for (const auto& part : rc->AllParts()) {
          if (!part) continue;
          ph::Node& limb = part->GetNode();
          ph::Node* parent = limb.Parent();
          if (!parent) continue;
          auto& rest = _rest[limb.InstanceId()];
          // Animated, a limb sits at its rest place under its parent (so does a carried one,
          // laid stiff); limp, its joint keeps it there give or take.
          if (!rest.known && !part->Active()) rest = {true, limb.LocalPosition()};
          limp = limp || part->Active();
          if (!rest.known) continue;
          const float stray = glm::distance(limb.Position(), parent->TransformPoint(rest.local));
          if (stray > kDetached) {
            ++w.detachedParts;
            if (w.firstFault.empty())
              w.firstFault = "frame " + std::to_string(w.frames) + ": " + root.Name() + "'s " +
                             limb.Name() + " " + std::to_string(stray) + " m off its joint";
          }
        }
      }
      const glm::vec3 at = root.Position();
      auto last = _lastPosition.find(id);
      // Walking: sent somewhere on foot (a walk's "MoveState") and on its way.
      const ph::Animator* animator = root.GetComponentInChildren<ph::Animator>(true);
      const bool sentWalking = animator && animator->GetFloat(ph::Animator::kMoveState) > 0;
      if (last != _lastPosition.end() && dt > 0 && sentWalking) {
        const glm::vec3 step = at - last->second;
        const float speed = glm::length(glm::vec2(step.x, step.z)) / dt;
        if (speed > kWalkingSpeed) {
          ++w.walkersSeen;
          const bool upright = glm::dot(root.Up(), glm::vec3(0, 1, 0)) >= kUprightCos;
          if (!upright || limp || !animator->IsActiveAndEnabled()) {
            ++w.lyingWalkers;
            if (w.firstFault.empty())
              w.firstFault = "frame " + std::to_string(w.frames) + ": " + root.Name() + " walks " +
                             (upright ? "upright" : "lying") + (limp ? ", limp" : "") +
                             (animator->IsActiveAndEnabled() ? "" : ", unanimated");
          }
        }
      }
      _lastPosition[id] = at;
    }
  }

 private:
  struct Rest {
    bool known = false;
    glm::vec3 local{0};
  };
  ph::Engine& _engine;
  std::map<uint64_t, Rest> _rest;
  std::map<uint64_t, glm::vec3> _lastPosition;
};

TEST(SlicePictureTest, NoVisitorFallsApartOrWalksLyingDownThroughAWholeRound) {
  for (const char* replay : {"bus_to_tickets.json", "earning_round.json", "ride_round.json"}) {
    SCOPED_TRACE(replay);
    const fs::path dir = TempDir("picture");
    SeedPastTheTutorial(dir);
    Watch w;
    std::optional<SlicePicture> picture;
    ASSERT_EQ(RunLookingAtEachFrame(ReplayOptions(dir, replay),
                                    [&](ph::Engine& engine) {
                                      if (!picture) picture.emplace(engine);
                                      picture->Look(w);
                                    }),
              0);
    EXPECT_GT(w.frames, 100);
    EXPECT_GT(w.walkersSeen, 0) << "the round has visitors walking";
    EXPECT_EQ(w.detachedParts, 0) << w.firstFault;
    EXPECT_EQ(w.lyingWalkers, 0) << w.firstFault;
    fs::remove_all(dir);
  }
}

}  // namespace
