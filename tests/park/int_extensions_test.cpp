/*
 * Checks a table of whole amounts against their shortened money text, from plain digits up to
 * billions, including both int limits.
 */
#include "park/int_extensions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace park {
namespace {

TEST(IntExtensionsTest, MoneyFormatPicksTheUnitOnTheInteger) {
  struct Case {
    int number;
    const char* text;
  };
  // 999999 reads 1000.0K, since the unit is chosen before rounding; negatives stay unabbreviated.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1.0K"},
      {15000, "15.0K"},
      {999999, "1000.0K"},
      {1000000, "1.0M"},
      {2500000, "2.5M"},
      {999999999, "1000.0M"},
      {1500000000, "1.5B"},
      {std::numeric_limits<int>::max(), "2.1B"},
      {-5000, "-5000"},
      {std::numeric_limits<int>::min(), "-2147483648"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IntExtensions::ToStringWithAbbreviations(c.number), c.text) << c.number;
}

}  // namespace
}  // namespace park
