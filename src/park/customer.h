#pragma once
// Customer: one park visitor. It switches its body between animated and limp (ragdoll),
// plays its ride and happiness particles by chance, puts on its clothes once it has a ticket
// and walks out of the park at the end of its day.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ph {
class MeshRenderer;
class Node;
class ParticleSystem;
}  // namespace ph

namespace park {

class CustomerMoving;
class RagdollController;
class IShadow;

class Customer : public ph::Component {
 public:
  static constexpr float kExitPointSpread = 0.7f;
  static constexpr float kClothesFadeDuration = 0.5f;

  park::RagdollController* RagdollController() const { return _ragdollController.Get(); }
  CustomerMoving* Moving() const { return _moving.Get(); }
  IShadow* Shadow() const { return _shadow.Get(); }

  // Limp: animator off, arms, legs and head simulated, the body kinematic on its node.
  void ChangeStateToActiveRagdoll();
  // Animated and moved by tweens again, every part kinematic.
  void ChangeStateToActiveAI();
  // Carried: animator off, the figure straight at its rest pose and every part kinematic, so
  // it moves as one piece with its node. A pile of carried visitors stays neat and costs the
  // physics nothing; ChangeStateToActiveRagdoll makes it limp again.
  void ChangeStateToCarried();
  // Walks through `_extraPoints`, then the hub's exit route (each point spread a little so
  // leavers do not walk in single file), and is destroyed at the end of the walk.
  void MoveToExit(const std::vector<ph::Ref<ph::Node>>& _extraPoints);
  // Shows the clothing pieces, fading each in on materials of this visitor's own.
  void EnableClothers();
  void PlayAttractionParticleWithChance();
  void PlayHappyParticleWithChance();

  // Template wiring.
  void SetShadow(ph::Ref<IShadow> shadow) { _shadow = shadow; }
  void SetClothes(std::vector<ph::Ref<ph::MeshRenderer>> clothes) { _clothes = std::move(clothes); }
  void SetAttractionParticles(std::vector<ph::Ref<ph::ParticleSystem>> particles) {
    _attractionParticles = std::move(particles);
  }
  void SetHappyParticles(std::vector<ph::Ref<ph::ParticleSystem>> particles) {
    _happyParticles = std::move(particles);
  }
  void SetChanceForAttractionParticle(int32_t percent) { _chanceForAttractionParticle = percent; }
  void SetChanceForHappyParticle(int32_t percent) { _chanceForHappyParticle = percent; }
  const std::vector<ph::Ref<ph::MeshRenderer>>& Clothes() const { return _clothes; }

  // The draws behind the particle chances: an integer in [min, max). The engine's random
  // source unless replaced (tests script the draws).
  using RangeSource = std::function<int(int min, int max)>;
  void SetRandomRange(RangeSource range) { _randomRange = std::move(range); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void PlayWithChance(const std::vector<ph::Ref<ph::ParticleSystem>>& particles, int32_t chance);
  int RandomRange(int min, int max) const;

  ph::Ref<park::RagdollController> _ragdollController;
  ph::Ref<CustomerMoving> _moving;
  ph::Ref<IShadow> _shadow;
  std::vector<ph::Ref<ph::MeshRenderer>> _clothes;
  std::vector<ph::Ref<ph::ParticleSystem>> _attractionParticles;
  std::vector<ph::Ref<ph::ParticleSystem>> _happyParticles;
  int32_t _chanceForAttractionParticle = 30;
  int32_t _chanceForHappyParticle = 40;
  RangeSource _randomRange;
  bool _bodyStateChosen = false;
};

}  // namespace park
