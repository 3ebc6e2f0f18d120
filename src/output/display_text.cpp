// Text on the graphics picture: console font glyphs at the text cursor, the
// cursor's advance and wrap, and the copy of the text the presenters print.
#include "output/display_text.h"

#include "output/console_font.h"

namespace {
constexpr std::uint8_t text_colour = 15;  // white, as console text on a graphics screen

void draw_glyph(Display& d, unsigned char c) {
  if (c < font_first_char || c > font_last_char || d.text_row >= text_rows) return;
  if (d.pixels.empty()) return;
  const std::uint8_t* glyph = console_font_glyphs[c - font_first_char];
  const int x0 = d.text_column * font_cell_width, y0 = d.text_row * font_cell_height;
  for (int row = 0; row < font_cell_height; ++row) {
    for (int col = 0; col < font_cell_width; ++col) {
      if (glyph[row] & (0x80 >> col)) {
        d.pixels[static_cast<std::size_t>(y0 + row) * picture_width + static_cast<std::size_t>(x0 + col)] =
            text_colour;
      }
    }
  }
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
