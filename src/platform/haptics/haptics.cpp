/*
 * Passes feedback requests to a single replaceable backend, unless the flag is off.
 */
#include "platform/haptics/haptics.h"

#include <array>
#include <utility>

#include "platform/core/enum_names.h"
#include "platform/haptics/sdl_haptics_backend.h"

namespace ph {

namespace {

// Keep this in step with HapticKind: a new enumerator needs a row here and a larger array size.
constexpr std::array<std::pair<HapticKind, std::string_view>, 9> kKindNames{{
    {HapticKind::LightImpact, "LightImpact"},
    {HapticKind::MediumImpact, "MediumImpact"},
    {HapticKind::HeavyImpact, "HeavyImpact"},
    {HapticKind::Success, "Success"},
    {HapticKind::Warning, "Warning"},
    {HapticKind::Failure, "Failure"},
    {HapticKind::Selection, "Selection"},
    {HapticKind::Vibrate, "Vibrate"},
    {HapticKind::Default, "Default"},
}};

}  // namespace

std::string_view HapticKindName(HapticKind kind) {
  return EnumName(kKindNames, kind, "Unknown");
}

Haptics::Haptics(Engine&) : _backend(std::make_unique<SdlHapticsBackend>()) {}

Haptics::~Haptics() = default;

IHapticsBackend& Haptics::SetBackend(std::unique_ptr<IHapticsBackend> backend) {
  // The previous backend is destroyed here, so references to it from Backend or an earlier
  // SetBackend dangle afterwards.
  _backend = backend ? std::move(backend) : std::make_unique<SdlHapticsBackend>();
  return *_backend;
}

void Haptics::Play(HapticKind kind) {
  // The user's switch: while it is off a request is dropped here, never at the caller.
  if (!_enabled) return;
  // The backend's result is dropped, so callers cannot tell whether a device was driven.
  _backend->Play(kind);
}

}  // namespace ph
