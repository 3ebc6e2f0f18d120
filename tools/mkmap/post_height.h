// Heights as 16-bit posts: whole metres, and a height past the posts' range
// refused with the value and the post named instead of clipped to fit.
// Kept apart so that every map the converter makes follows the one rule.
#pragma once
#include <string>

#include "base/numeric.h"

// The heights a post holds: signed 16-bit whole metres.
constexpr double lowest_post_height_m = -32768;
constexpr double highest_post_height_m = 32767;

// True when metres rounds to a whole number of metres within
// lowest_post_height_m to highest_post_height_m.
bool post_height_fits(double metres);

// The message for a height that does not fit, naming the value and the
// post (post says which one: "column 3, row 7 (11.200000, 57.100000)").
std::string post_height_error(double metres, const std::string& post);

// metres rounded to the nearest whole metre; it must fit.
i16 post_height(double metres);
