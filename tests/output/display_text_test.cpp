// Text on the picture: console font glyphs at the text cursor, the cursor's
// advance, wrap and bottom edge, and console text that lands in the picture
// only during a drawing.
#include "output/display_text.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "output/console_font.h"
#include "support/session_runner.h"

namespace {
// The 8 x 16 cell at (column, row) as 16 bytes, a bit per non-black pixel.
std::vector<std::uint8_t> cell_bits(const Display& d, int column, int row) {
  std::vector<std::uint8_t> bits(16, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (display_pixel(d, column * 8 + x, row * 16 + y) != 0) bits[y] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  return bits;
}

int lit_pixels(const Display& d) {
  int n = 0;
  for (const std::uint8_t p : d.pixels) n += p != 0;
  return n;
}

Display graphics() {
  Display d;
  display_graphics_mode(d);
  return d;
}
}  // namespace

// The table comes from the system's VGA console font: the shape of a letter
// is the font's, and every printable character has a glyph of its own.
TEST(ConsoleFont, IsTheVgaFontWithADistinctGlyphPerCharacter) {
  const std::uint8_t vga_a[16] = {0x00, 0x00, 0x10, 0x38, 0x6c, 0xc6, 0xc6, 0xfe,
                                  0xc6, 0xc6, 0xc6, 0xc6, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::vector<std::uint8_t>(vga_a, vga_a + 16),
            std::vector<std::uint8_t>(console_font_glyphs['A' - 32], console_font_glyphs['A' - 32] + 16));
  std::set<std::vector<std::uint8_t>> shapes;
  for (const auto& glyph : console_font_glyphs) shapes.insert(std::vector<std::uint8_t>(glyph, glyph + 16));
  EXPECT_EQ(shapes.size(), 95u);
  for (const std::uint8_t row : console_font_glyphs[0]) EXPECT_EQ(row, 0) << "the blank has ink";
}

TEST(DisplayText, DrawsGlyphsInWhiteAtTheCursorAndLeavesTheCellBackground) {
  Display d = graphics();
  display_colour(d, 2);
  display_move(d, 0, 5);
  display_line(d, 15, 5);  // a green line through the first two cells
  display_text(d, "A9");
  const std::vector<std::uint8_t> a(console_font_glyphs['A' - 32], console_font_glyphs['A' - 32] + 16);
  std::vector<std::uint8_t> expected_a = a;
  expected_a[5] = 0xff;  // the line's row stays lit where the glyph has no ink
  EXPECT_EQ(cell_bits(d, 0, 0), expected_a);
  EXPECT_EQ(display_pixel(d, 3, 3), 15);  // ink of the A
  EXPECT_EQ(display_pixel(d, 0, 5), 15);  // ink over the line
  EXPECT_EQ(display_pixel(d, 2, 5), 2);   // the line where the A has none
  EXPECT_EQ(d.colour, 2) << "drawing text changed the drawing colour";
  EXPECT_EQ(d.text_column, 2);
  EXPECT_EQ(d.text_row, 0);
  EXPECT_EQ(d.text, "A9");
}

TEST(DisplayText, CursorMovesByNewlineWrapsAtEightyAndStopsBelowThePicture) {
  struct Case {
    const char* name;
    std::string text;
    int column, row;
  } cases[] = {
      {"newline", "ab\ncd", 2, 1},
      {"a full row wraps", std::string(80, 'x'), 0, 1},
      {"81 characters", std::string(81, 'x'), 1, 1},
      {"the heading scale and a message", std::string(80, ' ') + "late\n", 0, 2},
      {"below the last row", std::string(40, '\n') + "x", 1, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Display d = graphics();
    display_text(d, c.text);
    EXPECT_EQ(d.text_column, c.column);
    EXPECT_EQ(d.text_row, c.row);
  }
  Display d = graphics();
  display_text(d, std::string(29, '\n') + "A" + std::string(80, 'B'));
  EXPECT_EQ(cell_bits(d, 0, 29), std::vector<std::uint8_t>(console_font_glyphs['A' - 32], console_font_glyphs['A' - 32] + 16));
  const int in_picture = lit_pixels(d);
  display_text(d, "\nWWWW");  // rows 30 and beyond lie off the picture
  EXPECT_EQ(lit_pixels(d), in_picture);
}

TEST(DisplayText, BytesWithoutAGlyphAdvanceLikeABlank) {
  Display d = graphics();
  display_text(d, "\t\x7f\xc3");
  EXPECT_EQ(lit_pixels(d), 0);
  EXPECT_EQ(d.text_column, 3);
}

TEST(DisplayText, GraphicsModeClearsTheKeptTextAndHomesTheCursor) {
  Display d = graphics();
  display_text(d, "350\n");
  display_graphics_mode(d);
  EXPECT_EQ(d.text, "");
  EXPECT_EQ(d.text_row, 0);
  EXPECT_EQ(lit_pixels(d), 0);
}

// Console text lands in the picture only while a screen drawing runs.
TEST(ConsolePrint, DrawsIntoThePictureOnlyDuringADrawing) {
  struct Case {
    const char* name;
    bool graphics, capture;
    bool drawn;
  } cases[] = {
      {"text mode", false, true, false},
      {"after the drawing", true, false, false},
      {"during a drawing", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    if (c.graphics) display_graphics_mode(s.display);
    s.display.capture_text = c.capture;
    console_printf(s, "%s%d", "x=", 7);
    EXPECT_EQ(s.text.printed, "x=7");
    EXPECT_EQ(s.display.text, c.drawn ? "x=7" : "");
    EXPECT_EQ(lit_pixels(s.display) > 0, c.drawn);
  }
}
