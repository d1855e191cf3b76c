#include "platform/haptics/haptics.h"

#include "platform/haptics/sdl_haptics_backend.h"

namespace ph {

std::string_view HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return "LightImpact";
    case HapticKind::MediumImpact:
      return "MediumImpact";
    case HapticKind::HeavyImpact:
      return "HeavyImpact";
    case HapticKind::Success:
      return "Success";
    case HapticKind::Warning:
      return "Warning";
    case HapticKind::Failure:
      return "Failure";
    case HapticKind::Selection:
      return "Selection";
    case HapticKind::Vibrate:
      return "Vibrate";
    case HapticKind::Default:
      return "Default";
  }
  return "Unknown";
}

Haptics::Haptics(Engine&) : _backend(std::make_unique<SdlHapticsBackend>()) {}

Haptics::~Haptics() = default;

IHapticsBackend& Haptics::SetBackend(std::unique_ptr<IHapticsBackend> backend) {
  _backend = backend ? std::move(backend) : std::make_unique<SdlHapticsBackend>();
  return *_backend;
}

void Haptics::Play(HapticKind kind) {
  // The user's switch: while it is off a request is dropped here, never at the caller.
  if (!_enabled) return;
  _backend->Play(kind);
}

}  // namespace ph
