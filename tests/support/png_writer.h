// Writes the in-memory picture as a PNG file: palette indices with the
// standard 16-colour palette, for tests that look at a drawing.
#pragma once
#include <string>

#include "output/display.h"

// False when the file cannot be written or the picture is empty (text mode
// before any drawing).
bool write_png(const Display& d, const std::string& path);
