/*
 * Switches a visitor between animated, limp and carried, dresses it, plays its particles by chance
 * and walks it out of the park. Each body state is a pair of calls, one to the mover for the
 * animator and tweens and one to the ragdoll for the physics parts; either component may be
 * absent. Choosing a state also sets a flag that keeps Start from undoing it.
 */
#include "park/customer.h"

#include "park/customer_moving.h"
#include "park/level_manager.h"
#include "park/ragdoll_controller.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/random.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tweens.h"

namespace park {

void Customer::Awake() {
  _ragdollController = GetNode().GetComponent<park::RagdollController>();
  _moving = GetNode().GetComponent<CustomerMoving>();
}

void Customer::Start() {
  // A visitor handed to the stack in the frame it was made is limp already; keep it so.
  if (_ragdollController && !_bodyStateChosen) _ragdollController->DisableAll();
}

void Customer::ChangeStateToActiveRagdoll() {
  _bodyStateChosen = true;
  if (_moving) _moving->Disable();
  if (_ragdollController) {
    _ragdollController->EnableAll();
    // Must follow EnableAll: the limbs stay simulated while the body goes back to being held by
    // its node.
    _ragdollController->DisableBody();
  }
}

void Customer::ChangeStateToCarried() {
  _bodyStateChosen = true;
  if (_moving) _moving->LieStill();
  if (_ragdollController) _ragdollController->DisableAll();
}

void Customer::ChangeStateToActiveAI() {
  _bodyStateChosen = true;
  // The parts stop being simulated before the animator comes back on, so the two do not drive the
  // same limbs.
  if (_ragdollController) _ragdollController->DisableAll();
  if (_moving) _moving->Enable();
}

void Customer::MoveToExit(const std::vector<ph::Ref<ph::Node>>& _extraPoints) {
  std::vector<ph::Ref<ph::Node>> nodes(_extraPoints.begin(), _extraPoints.end());
  // Without a hub the route is just the extra points.
  if (LevelManager* hub = LevelManager::Instance()) {
    const auto& exits = hub->ExitPoints();
    nodes.insert(nodes.end(), exits.begin(), exits.end());
  }
  std::vector<glm::vec3> points;
  points.reserve(nodes.size());
  for (const auto& node : nodes) {
    if (!node) continue;
    glm::vec3 p = node->Position();
    p.x += ph::Random::Range(-kExitPointSpread, kExitPointSpread);
    p.z += ph::Random::Range(-kExitPointSpread, kExitPointSpread);
    points.push_back(p);
  }
  // A visitor without a mover cannot walk out, so it is not destroyed here either.
  if (!_moving) return;
  // With no points left GoTo still returns a walk, one of no length, so the visitor is removed
  // without going anywhere.
  ph::Tween walk = _moving->GoTo(points);
  ph::Ref<ph::Node> self(GetNode());
  walk.OnComplete([self] {
    if (self) self->GetEngine().Destroy(*self);
  });
}

void Customer::EnableClothers() {
  for (const auto& renderer : _clothes) {
    if (!renderer) continue;
    renderer->GetNode().SetActive(true);
    // Works on a copy of the list; empty slots stay in it, so each material keeps its index when
    // the list is set back.
    std::vector<std::shared_ptr<ph::Material>> materials = renderer->SharedMaterials();
    for (auto& material : materials) {
      if (!material) continue;
      // Fading the shared material would fade the clothes of every visitor that uses it.
      material = material->Clone();
      const glm::vec4 color = material->Color();
      // The tween must not keep the material alive; once it is gone, the getter returns zero and
      // the setter does nothing.
      std::weak_ptr<ph::Material> weak = material;
      ph::ColorTo(
          [weak] {
            auto m = weak.lock();
            return m ? m->Color() : glm::vec4(0.0f);
          },
          [weak](glm::vec4 c) {
            if (auto m = weak.lock()) m->SetColor(c);
          },
          color, kClothesFadeDuration, ph::Ref<ph::Object>(renderer->GetNode()))
          .From(glm::vec4(color.r, color.g, color.b, 0.0f));
    }
    renderer->SetSharedMaterials(std::move(materials));
  }
}

void Customer::PlayAttractionParticleWithChance() {
  PlayWithChance(_attractionParticles, _chanceForAttractionParticle);
}

void Customer::PlayHappyParticleWithChance() {
  PlayWithChance(_happyParticles, _chanceForHappyParticle);
}

void Customer::PlayWithChance(const std::vector<ph::Ref<ph::ParticleSystem>>& particles,
                              int32_t chance) {
  // The draw is 0 to 99, so a chance of 30 passes for 0 to 29; 0 never plays and 100 passes every
  // draw. It is made even when the list is empty, and a second draw follows only on a pass.
  const int r = RandomRange(0, 100);
  if (r >= chance || particles.empty()) return;
  const int index = RandomRange(0, static_cast<int>(particles.size()));
  if (const auto& particle = particles[static_cast<size_t>(index)]) particle->Play();
}

int Customer::RandomRange(int min, int max) const {
  return _randomRange ? _randomRange(min, max) : ph::Random::Range(min, max);
}

}  // namespace park
