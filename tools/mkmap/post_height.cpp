/*
 * Checks that a height in metres rounds into a 16-bit post, converts it, and words the refusal.
 */
#include "mkmap/post_height.h"

#include <cmath>
#include <cstdio>

bool post_height_fits(double metres) {
  // Rounding comes first: 32767.4 fits, 32767.5 does not. NaN fails both comparisons.
  const double whole = std::round(metres);
  return whole >= lowest_post_height_m && whole <= highest_post_height_m;
}

std::string post_height_error(double metres, const std::string& post) {
  char value[64];
  std::snprintf(value, sizeof value, "%.1f m", metres);
  return "the height " + std::string(value) + " at the post at " + post +
         " is outside the posts' range of -32768 to 32767 m";
}

i16 post_height(double metres) { return static_cast<i16>(std::lround(metres)); }
