// Heights as 16-bit posts: whole metres, and a height past the posts' range
// refused with the value and the post named instead of clipped to fit.
// Kept apart so that every map the converter makes follows the one rule.
#pragma once
#include <string>

#include "base/numeric.h"

// "" when metres rounds to a whole number of metres within -32,768 to
// 32,767; otherwise the message, naming the value and the post (post
// says which one, "column 3, row 7 (11.2 E, 57.1 N)").
std::string post_height_error(double metres, const std::string& post);

// metres rounded to the nearest whole metre; post_height_error must have
// passed it.
i16 post_height(double metres);
