// Narrowing steps used across the viewer. Every double-to-float rounding,
// real-to-integer truncation and 16-bit wrap goes through one of these, so
// the places where the pictures depend on precision are visible, and no
// conversion is undefined for NaN, infinities or out-of-range values.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

using i16 = std::int16_t;
using u16 = std::uint16_t;
using i32 = std::int32_t;

// Explicit float-to-double widening: the geometry is stored in float and
// combined in double.
inline double widen(float v) { return static_cast<double>(v); }

// Stored as float: per-point geometry is kept in single precision. A finite
// value beyond the float range becomes an infinity of its sign, as the
// hardware rounds it, without relying on an out-of-range cast.
inline float to_float(double v) {
  constexpr float largest = std::numeric_limits<float>::max();
  constexpr float infinity = std::numeric_limits<float>::infinity();
  // Half a unit in the last place above the largest float: from there on
  // the value rounds to infinity.
  const double boundary = static_cast<double>(largest) + std::ldexp(1.0, 103);
  if (v > static_cast<double>(largest)) return v >= boundary ? infinity : largest;
  if (v < -static_cast<double>(largest)) return v <= -boundary ? -infinity : -largest;
  return static_cast<float>(v);
}

// Low 16 bits of a 32-bit value, two's complement.
inline i16 wrap16(i32 v) {
  return static_cast<i16>(static_cast<u16>(static_cast<std::uint32_t>(v) & 0xFFFFu));
}

// Truncation toward zero to 32 bits. Values beyond the range, and the
// infinities, give the nearest representable value; NaN gives INT32_MIN
// (the integer-indefinite value of the x87 conversion).
inline i32 trunc32(double v) {
  if (std::isnan(v)) return std::numeric_limits<i32>::min();
  if (v >= 2147483647.0) return std::numeric_limits<i32>::max();
  if (v <= -2147483648.0) return std::numeric_limits<i32>::min();
  return static_cast<i32>(v);
}

// Truncation toward zero to 16 bits, saturating like trunc32: a point far
// off the screen stays far off the screen instead of wrapping onto it.
inline i16 trunc16(double v) {
  if (std::isnan(v)) return std::numeric_limits<i16>::min();
  if (v >= 32767.0) return std::numeric_limits<i16>::max();
  if (v <= -32768.0) return std::numeric_limits<i16>::min();
  return static_cast<i16>(v);
}

// Truncation toward zero to 32 bits, of which the low 16 bits are kept
// (distances: 40000.7 becomes -25536).
inline i16 trunc32_low16(double v) { return wrap16(trunc32(v)); }
