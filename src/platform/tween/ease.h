#pragma once
// Eases: how a tween's time fraction (0..1) maps onto its progress. The curves are the
// classic Penner equations; Back overshoots by 1.70158 and may leave 0..1 on purpose.

#include <optional>
#include <string_view>

namespace ph {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InSine,
  OutSine,
  InOutSine,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  OutBounce,
};

inline constexpr float kBackOvershoot = 1.70158f;

// Progress at time fraction t; t outside 0..1 is clamped (Back still overshoots inside).
float ApplyEase(Ease ease, float t);

std::string_view EaseName(Ease ease);
// Exact, case-sensitive names as content spells them ("OutQuad", "InOutSine" ...).
std::optional<Ease> ParseEase(std::string_view name);
// For authored content: an unknown name logs a warning naming it and gives `fallback`.
Ease ParseEaseOr(std::string_view name, Ease fallback);

}  // namespace ph
