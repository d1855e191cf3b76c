/*
 * Turns a time fraction into eased progress, and ease names into values and back. ApplyEase picks
 * the curve in a switch, while the name functions share one table, kNames. Nothing here keeps
 * state between calls.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "platform/core/enum_names.h"
#include "platform/core/log.h"

namespace ph {

namespace {

// A new ease needs a row here, the count raised to match, and a case in ApplyEase; without the
// case it plays as linear.
constexpr std::array<std::pair<Ease, std::string_view>, 13> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::OutBounce, "OutBounce"},
}};

// Four parabolas of equal steepness, each shifted to its own low point. At t = 0.5 the second
// applies: t becomes about -0.045 and the result is about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
  // The ends are returned exactly, without float error from the curves; the tweeners compare eased
  // progress with 1 to land on their end value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float pi = glm::pi<float>();
  constexpr float s = kBackOvershoot;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
      return std::sin(t * pi / 2);
    case Ease::InOutSine:
      return -0.5f * (std::cos(pi * t) - 1);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Ease::InBack:
      // Dips below 0 first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::OutBounce:
      return OutBounce(t);
  }
  return t;
}

std::string_view EaseName(Ease ease) {
  return EnumName(kNames, ease, "Linear");
}

std::optional<Ease> ParseEase(std::string_view name) {
  return EnumFromName(kNames, name);
}

Ease ParseEaseOr(std::string_view name, Ease fallback) {
  if (auto e = ParseEase(name)) return *e;
  log::Warning("Unknown ease '" + std::string(name) + "'; using " +
               std::string(EaseName(fallback)) + ".");
  return fallback;
}

}  // namespace ph
