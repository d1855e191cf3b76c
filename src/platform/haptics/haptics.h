#pragma once
// Haptics: the nine feedback calls the game may ask for, and one global on/off flag that
// silences all of them. It is an engine system (one per engine), so a fresh engine starts
// switched on with the device backend, and tests put a recording backend in its place.
//
//   auto& haptics = engine.System<ph::Haptics>();
//   haptics.SetEnabled(false);   // every call below now produces nothing
//   haptics.LightImpact();

#include <memory>
#include <string_view>

#include "platform/core/engine.h"

namespace ph {

enum class HapticKind {
  LightImpact,
  MediumImpact,
  HeavyImpact,
  Success,
  Warning,
  Failure,
  Selection,
  Vibrate,
  Default,
};

std::string_view HapticKindName(HapticKind kind);

// What actually moves a motor. Only reached while the global flag is on.
class IHapticsBackend {
 public:
  virtual ~IHapticsBackend() = default;
  // True when a device was driven.
  virtual bool Play(HapticKind kind) = 0;
};

class Haptics : public EngineSystem {
 public:
  explicit Haptics(Engine& engine);
  ~Haptics() override;

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled) { _enabled = enabled; }

  // Replaces the backend (never null: a null argument puts the device backend back).
  IHapticsBackend& SetBackend(std::unique_ptr<IHapticsBackend> backend);
  IHapticsBackend& Backend() { return *_backend; }

  void LightImpact() { Play(HapticKind::LightImpact); }
  void MediumImpact() { Play(HapticKind::MediumImpact); }
  void HeavyImpact() { Play(HapticKind::HeavyImpact); }
  void Success() { Play(HapticKind::Success); }
  void Warning() { Play(HapticKind::Warning); }
  void Failure() { Play(HapticKind::Failure); }
  void Selection() { Play(HapticKind::Selection); }
  void Vibrate() { Play(HapticKind::Vibrate); }
  void Default() { Play(HapticKind::Default); }

  void Play(HapticKind kind);

 private:
  std::unique_ptr<IHapticsBackend> _backend;
  bool _enabled = true;
};

}  // namespace ph
