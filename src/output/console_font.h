// The glyphs of the picture's text: 8 x 16 bitmaps of the characters 32 to
// 126, one byte per row with the leftmost pixel in the high bit. The table is
// generated at build time from a console font of the system.
#pragma once
#include <cstdint>

constexpr int font_first_char = 32;
constexpr int font_last_char = 126;
constexpr int font_cell_width = 8;
constexpr int font_cell_height = 16;

extern const std::uint8_t console_font_glyphs[font_last_char - font_first_char + 1][font_cell_height];
