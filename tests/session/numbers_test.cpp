// The number readers on every worked text: skipping, signs, fractions, wraps.
#include "session/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

// A minus sign ends the skipping even when no digit follows: "abc7" reads 7, but "-x7" and "--5"
// read 0. A second point or an exponent ends the number, so "1e3" reads 1.
TEST(ReadReal, WorkedTexts) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"45.25", 45.25}, {"  -122.5x", -122.5}, {"abc7", 7.0}, {"-x7", 0.0},
      {"x-.5", -0.5},   {".5", 0.5},           {"5.", 5.0},   {"1.2.3", 1.2},
      {"1e3", 1.0},     {"+5", 5.0},           {"--5", 0.0},  {"-.", 0.0},
      {"", 0.0},        {" 34.25", 34.25},     {"t 34.25", 34.25}, {".x", 0.0},
      {"-0.125", -0.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No case expects 99, so a reader that leaves the result unset fails, even on "".
    double result = 99;
    read_real(c.text, result);
    EXPECT_EQ(result, c.expected);
  }
}

TEST(ReadReal, ZeroResultsCarryNoSign) {
  for (const char* text : {"-x7", "--5", "-.", "- 5"}) {
    SCOPED_TRACE(text);
    double result = 99;
    read_real(text, result);
    // -0.0 compares equal to 0.0, so only the sign bit tells them apart.
    EXPECT_FALSE(std::signbit(result));
  }
}

// Unlike read_real, nothing is skipped: " 5" and "+5" read 0. Values wrap to 16 bits: 40000 -
// 65536 = -25536, 70000 - 65536 = 4464.
TEST(ReadInt, WorkedTexts) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"5", 5},   {"-12", -12}, {"007", 7}, {"12abc", 12},       {" 5", 0},     {"+5", 0},
      {"-x", 0},  {"", 0},      {"-", 0},   {"40000", -25536},   {"70000", 4464},
      {"32767", 32767}, {"-32768", -32768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    i16 result = 99;
    const i16 returned = read_int(c.text, result);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(returned, c.expected);
  }
}
