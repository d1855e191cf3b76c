#pragma once
// A particle effect at its node: Play() sends out a burst that flies, rises and fades in
// world space, so moving the node afterwards does not drag the burst along.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/render/particles.h"

namespace ph {

class RenderSystem;

class ParticleSystem : public Component {
 public:
  ParticleSystem();
  explicit ParticleSystem(ParticleSettings settings);
  ~ParticleSystem() override;

  ParticleSettings& Settings() { return _settings; }
  const ParticleSettings& Settings() const { return _settings; }
  void SetSettings(ParticleSettings settings) { _settings = std::move(settings); }

  // A burst at the node's world position; a burst still flying keeps going. Nothing
  // happens while the component is disabled or its node inactive.
  void Play();
  // Removes every particle at once.
  void Stop() { _burst.Clear(); }
  bool IsPlaying() const { return _burst.IsAlive(); }
  // How many bursts Play started, for code and tests that only care that it did.
  uint64_t PlayCount() const { return _playCount; }
  const ParticleBurst& Burst() const { return _burst; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  ParticleSettings _settings;
  ParticleBurst _burst;
  uint64_t _playCount = 0;
  RenderSystem* _system = nullptr;
};

}  // namespace ph
