/*
 * Checks the easing curves against reference formulas, and the lookup between eases and their
 * names. Each row of one table pairs an ease with its name and a double-precision formula. The
 * curve test samples those rows and the name test walks them again, so an ease without a row is
 * covered by neither loop. A third test pins hand-worked values, the overshoot of the Back curves
 * and the holding of out-of-range times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/tween/ease.h"

namespace {

// The textbook forms, written independently of the library's arrangement of them.
constexpr double kPi = 3.14159265358979323846;
// The cubic factor is this one plus 1, so that kC3 - kC1 = 1: that brings InBack to 1 at x = 1 and
// OutBack to 0 at x = 0.
constexpr double kC1 = 1.70158;
constexpr double kC3 = kC1 + 1;

// Since n1 is d1 squared, neighbouring arcs meet at height 1, so either side of a seam gives the
// same value. At 0.5 the second arc applies: 7.5625 * (0.5 - 0.54545)^2 + 0.75 = 0.765625.
double Bounce(double x) {
  const double n1 = 7.5625, d1 = 2.75;
  if (x < 1 / d1) return n1 * x * x;
  auto arc = [&](double shift, double top) { return n1 * (x - shift) * (x - shift) + top; };
  if (x < 2 / d1) return arc(1.5 / d1, 0.75);
  if (x < 2.5 / d1) return arc(2.25 / d1, 0.9375);
  return arc(2.625 / d1, 0.984375);
}

struct EaseCase {
  ph::Ease ease;
  const char* name;
  std::function<double(double)> formula;
};

const EaseCase kCases[] = {
    {ph::Ease::Linear, "Linear", [](double x) { return x; }},
    {ph::Ease::InQuad, "InQuad", [](double x) { return x * x; }},
    {ph::Ease::OutQuad, "OutQuad", [](double x) { return 1 - (1 - x) * (1 - x); }},
    {ph::Ease::InOutQuad, "InOutQuad",
     [](double x) { return x < 0.5 ? 2 * x * x : 1 - std::pow(-2 * x + 2, 2) / 2; }},
    {ph::Ease::InSine, "InSine", [](double x) { return 1 - std::cos(x * kPi / 2); }},
    {ph::Ease::OutSine, "OutSine", [](double x) { return std::sin(x * kPi / 2); }},
    {ph::Ease::InOutSine, "InOutSine", [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
    {ph::Ease::InCubic, "InCubic", [](double x) { return x * x * x; }},
    {ph::Ease::OutCubic, "OutCubic", [](double x) { return 1 - std::pow(1 - x, 3); }},
    {ph::Ease::InOutCubic, "InOutCubic",
     [](double x) { return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2; }},
    {ph::Ease::InBack, "InBack", [](double x) { return kC3 * x * x * x - kC1 * x * x; }},
    {ph::Ease::OutBack, "OutBack",
     [](double x) { return 1 + kC3 * std::pow(x - 1, 3) + kC1 * std::pow(x - 1, 2); }},
    {ph::Ease::OutBounce, "OutBounce", Bounce},
};

TEST(EaseTest, EveryEaseFollowsItsFormulaAndEndsOnZeroAndOne) {
  // 0.36 and 0.72 sit just before the bounce seams at 0.3636 and 0.7273; 0.75 and 0.95 fall in the
  // last two arcs.
  const double samples[] = {0.0, 0.1, 0.25, 0.3, 0.36, 0.5, 0.6, 0.72, 0.75, 0.9, 0.95, 1.0};
  for (const EaseCase& c : kCases) {
    for (double t : samples) {
      EXPECT_NEAR(ph::ApplyEase(c.ease, static_cast<float>(t)), c.formula(t), 2e-6)
          << c.name << " at " << t;
    }
    // The ends are compared exactly, because the tolerance above would let a finished ease stop
    // slightly off its target.
    EXPECT_EQ(ph::ApplyEase(c.ease, 0.0f), 0.0f) << c.name;
    EXPECT_EQ(ph::ApplyEase(c.ease, 1.0f), 1.0f) << c.name;
  }
}

TEST(EaseTest, KnownLandmarksOfTheCurves) {
  EXPECT_NEAR(ph::ApplyEase(ph::Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
  EXPECT_NEAR(ph::ApplyEase(ph::Ease::OutBounce, 0.5f), 0.765625f, 1e-6f);
  // Back leaves the range on purpose: it dips below 0 first, or overshoots 1 near the end.
  EXPECT_LT(ph::ApplyEase(ph::Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(ph::ApplyEase(ph::Ease::OutBack, 0.7f), 1.0f);
  // 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975.
  EXPECT_NEAR(ph::ApplyEase(ph::Ease::OutBack, 0.5f), 1.0876975f, 1e-6f);
  // Times outside 0..1 are held at the ends.
  EXPECT_EQ(ph::ApplyEase(ph::Ease::OutBack, 1.5f), 1.0f);
  EXPECT_EQ(ph::ApplyEase(ph::Ease::InQuad, -0.5f), 0.0f);
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreReported) {
  for (const EaseCase& c : kCases) {
    EXPECT_EQ(ph::EaseName(c.ease), c.name);
    ASSERT_TRUE(ph::ParseEase(c.name).has_value()) << c.name;
    EXPECT_EQ(*ph::ParseEase(c.name), c.ease);
  }
  EXPECT_FALSE(ph::ParseEase("outquad").has_value());
  EXPECT_FALSE(ph::ParseEase("").has_value());

  ph::LogCapture capture;
  EXPECT_EQ(ph::ParseEaseOr("Elastic", ph::Ease::OutQuad), ph::Ease::OutQuad);
  EXPECT_TRUE(capture.Contains(ph::LogLevel::Warning, "Unknown ease 'Elastic'; using OutQuad."));
  EXPECT_EQ(ph::ParseEaseOr("InSine", ph::Ease::OutQuad), ph::Ease::InSine);
  // Still one line: parsing the known name added no warning.
  EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
