// Heights as 16-bit posts: whole metres, and a height past the posts' range
// refused with the value and the post named instead of clipped to fit.
// Kept apart so that every map the converter makes follows the one rule.
#pragma once
#include <string>

#include "base/numeric.h"

// True when metres rounds to a whole number of metres within -32,768 to
// 32,767.
bool post_height_fits(double metres);

// The message for a height that does not fit, naming the value and the
// post (post says which one: "column 3, row 7 (11.200000, 57.100000)").
std::string post_height_error(double metres, const std::string& post);

// metres rounded to the nearest whole metre; it must fit.
i16 post_height(double metres);
