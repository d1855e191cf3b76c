#include "platform/render/particle_system.h"

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace ph {

// Particles draw their own random numbers: how a burst looks must not shift the game's
// seeded sequence, or a windowed run would play differently from a headless one.
ParticleSystem::ParticleSystem() : _burst(static_cast<uint32_t>(InstanceId() * 2654435761u + 1)) {}

ParticleSystem::ParticleSystem(ParticleSettings settings) : ParticleSystem() {
  _settings = std::move(settings);
}

ParticleSystem::~ParticleSystem() {
  if (_system) _system->Remove(*this);
}

void ParticleSystem::Play() {
  if (!IsActiveAndEnabled()) return;
  ++_playCount;
  _burst.Play(GetNode().Position(), _settings);
}

void ParticleSystem::OnEnable() {
  _system = &GetEngine().System<RenderSystem>();
  _system->Add(*this);
}

void ParticleSystem::OnDisable() {
  _burst.Clear();
  if (_system) _system->Remove(*this);
  _system = nullptr;
}

void ParticleSystem::Update() {
  _burst.Simulate(GetEngine().GetClock().deltaTime);
}

}  // namespace ph
