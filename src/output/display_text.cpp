// Text on the graphics picture: console font glyphs at the text cursor, the
// cursor's advance and wrap, and the copy of the text the presenters print.
#include "output/display_text.h"

#include <algorithm>

#include "output/console_font.h"

namespace {
constexpr std::uint8_t text_colour = 15;  // white, as console text on a graphics screen

void set_pixel(Display& d, int x, int y, std::uint8_t colour) {
  if (x >= 0 && y >= 0 && x < picture_width && y < picture_height)
    d.pixels[static_cast<std::size_t>(y) * picture_width + static_cast<std::size_t>(x)] = colour;
}

// The glyph of c with its cell's top-left corner at (x0, y0).
void draw_glyph_at(Display& d, unsigned char c, int x0, int y0, std::uint8_t colour) {
  if (c < font_first_char || c > font_last_char || d.pixels.empty()) return;
  const std::uint8_t* glyph = console_font_glyphs[c - font_first_char];
  for (int row = 0; row < font_cell_height; ++row) {
    for (int col = 0; col < font_cell_width; ++col) {
      if (glyph[row] & (0x80 >> col)) set_pixel(d, x0 + col, y0 + row, colour);
    }
  }
}

void draw_glyph(Display& d, unsigned char c) {
  if (d.text_row >= text_rows) return;
  draw_glyph_at(d, c, d.text_column * font_cell_width, d.text_row * font_cell_height, text_colour);
}
}  // namespace

void display_text(Display& d, std::string_view text) {
  d.text.append(text);
  for (const char ch : text) {
    if (ch == '\n') {
      d.text_column = 0;
      if (d.text_row < text_rows) ++d.text_row;  // below the picture it stays put
      continue;
    }
    draw_glyph(d, static_cast<unsigned char>(ch));
    if (++d.text_column == text_columns) {
      d.text_column = 0;
      if (d.text_row < text_rows) ++d.text_row;
    }
  }
}

void display_label(Display& d, int colour, int x, int y, int mark_radius, int leader_top, int text_x,
                   int text_y, std::string_view text) {
  if (d.pixels.empty()) return;
  const auto c = static_cast<std::uint8_t>(colour & 15);
  for (int k = -mark_radius; k <= mark_radius; ++k) set_pixel(d, x + k, y, c);
  // The upright from the leader's top down through the cross, cut to the
  // picture's rows.
  const int upright_top = std::max(std::min(leader_top, y - mark_radius), 0);
  const int upright_bottom = std::min(y + mark_radius, picture_height - 1);
  for (int row = upright_top; row <= upright_bottom; ++row) set_pixel(d, x, row, c);
  for (std::size_t k = 0; k < text.size(); ++k) {
    draw_glyph_at(d, static_cast<unsigned char>(text[k]), text_x + static_cast<int>(k) * font_cell_width, text_y, c);
  }
}
