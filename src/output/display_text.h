// Text on the graphics picture: characters drawn at the text cursor in 8 x 16
// cells, as console text appears on a graphics screen. Owns the text cursor's
// movement; the glyphs come from the console font table.
#pragma once
#include <string_view>

#include "output/display.h"

constexpr int text_columns = picture_width / 8;  // 80
constexpr int text_rows = picture_height / 16;   // 30

// Draws the text at the text cursor in white (15) on the cell as it is, and
// advances the cursor: '\n' goes to the start of the next row, a full row
// wraps. Rows below the picture are not drawn (there is no scrolling). The
// text is also kept, as written, in d.text. Bytes without a glyph advance
// the cursor like a blank.
void display_text(Display& d, std::string_view text);

// A labelled point: a small cross of radius `mark_radius` at (x, y), its
// upright running on up to row leader_top (y - mark_radius for a plain
// cross), and the text with its first cell's top-left corner at
// (text_x, text_y), all in palette colour `colour` over the picture as it
// is. Not console text: the text cursor, the current colour and d.text stay
// as they are. What falls off the picture is left out.
void display_label(Display& d, int colour, int x, int y, int mark_radius, int leader_top, int text_x,
                   int text_y, std::string_view text);
