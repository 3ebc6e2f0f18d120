// The narrowing helpers at and beyond the edges of their ranges.
#include "base/numeric.h"

#include <gtest/gtest.h>

#include <cmath>

// A plain cast of an out-of-range double to an integer is undefined in C++, so these cases pin
// saturation at both ends, with NaN going to the minimum.
TEST(Numeric, TruncationsAreDefinedEverywhere) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    int t16;
    long t32;
    // Low half of the saturated 32-bit result: 40000 wraps to 40000 - 65536 = -25536, while
    // 2147483647 ends in sixteen one bits, giving -1.
    int low16;
  } cases[] = {
      {2.7, 2, 2, 2},           {-2.7, -2, -2, -2},
      {40000.7, 32767, 40000, -25536}, {-40000.7, -32768, -40000, 25536},
      {1e300, 32767, 2147483647, -1},  {-1e300, -32768, -2147483647L - 1, 0},
      {inf, 32767, 2147483647, -1},    {-inf, -32768, -2147483647L - 1, 0},
      {nan, -32768, -2147483647L - 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(trunc16(c.value), c.t16);
    EXPECT_EQ(trunc32(c.value), c.t32);
    EXPECT_EQ(trunc32_low16(c.value), c.low16);
  }
}

TEST(Numeric, ToFloatRoundsLikeTheHardware) {
  const float largest = std::numeric_limits<float>::max();
  // Floats just below 2^128 are 2^104 apart; a full half step above the largest is a tie that
  // rounds to infinity, a quarter step falls back.
  const double half_ulp = std::ldexp(1.0, 103);
  struct Case {
    double value;
    float expected;
  } cases[] = {
      {0.1, 0.1f},
      {static_cast<double>(largest) + half_ulp / 2, largest},
      {static_cast<double>(largest) + half_ulp, INFINITY},
      {-1e300, -INFINITY},
      {1e-50, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(to_float(c.value), c.expected);
  }
  // NaN equals nothing, itself included, so it cannot join the EXPECT_EQ table.
  EXPECT_TRUE(std::isnan(to_float(std::nan(""))));
}

TEST(Numeric, Wrap16KeepsTheLowBits) {
  EXPECT_EQ(wrap16(65536 + 7), 7);
  EXPECT_EQ(wrap16(40000), -25536);
  // One below the minimum comes round to the top: -32769 + 65536 = 32767.
  EXPECT_EQ(wrap16(-32769), 32767);
}
