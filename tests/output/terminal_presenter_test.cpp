// The terminal picture: its size for the terminal's size, the braille dots
// and colours of lit pixels, and the drawing's text below it.
#include "output/terminal_presenter.h"

#include <gtest/gtest.h>

#include <vector>

#include "output/display_text.h"

namespace {
// The output's lines with the escape sequences taken out; a braille cell
// counts as one character.
std::vector<std::u32string> visible_lines(const std::string& out) {
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < out.size();) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0x1b) {
      i = out.find_first_of("mHJ", i) + 1;
    } else if (c == '\n') {
      lines.emplace_back();
      ++i;
    } else if (c >= 0xE0) {
      lines.back() += static_cast<char32_t>((c & 0x0F) << 12 | (out[i + 1] & 0x3F) << 6 | (out[i + 2] & 0x3F));
      i += 3;
    } else {
      lines.back() += static_cast<char32_t>(c);
      ++i;
    }
  }
  return lines;
}

Display with_heading() {
  Display d;
  display_graphics_mode(d);
  display_text(d, std::string(15, ' ') + "350" + std::string(20, ' ') + "00" + std::string(40, ' '));
  return d;
}
}  // namespace

TEST(TerminalPicture, FillsTheTerminalKeepingTheShapeAndLeavesRoomForTheText) {
  struct Case {
    int columns, rows;
    bool heading;
    std::size_t cells_wide, cells_high;
  } cases[] = {
      {200, 60, true, 155, 58},   // tall enough for 58 rows, 4:3 in square dots
      {80, 25, false, 64, 24},    // no text: only the command's line is kept free
      {400, 200, true, 320, 120}, // the picture's own size, never enlarged
      {20, 60, true, 20, 8},      // narrow: the width decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    Display d = c.heading ? with_heading() : Display{};
    if (!c.heading) display_graphics_mode(d);
    const std::vector<std::u32string> lines = visible_lines(terminal_picture(d, c.columns, c.rows));
    ASSERT_EQ(lines.size(), c.cells_high + (c.heading ? 1 : 0) + 1);  // and the fresh line at the end
    EXPECT_EQ(lines[0].size(), c.cells_wide);
    EXPECT_EQ(lines[c.cells_high - 1].size(), c.cells_wide);
    // On the screen the heading wraps on a narrow terminal; the command's line must still fit.
    const std::size_t screen_rows = c.cells_high + (c.heading ? (80 + c.columns - 1) / c.columns : 0) + 1;
    EXPECT_LE(screen_rows, static_cast<std::size_t>(c.rows)) << "the command line scrolls the picture";
    EXPECT_EQ(lines.back(), U"");
  }
}

TEST(TerminalPicture, LightsTheDotsOfLitPixelsInTheirColour) {
  Display d;
  display_graphics_mode(d);
  display_colour(d, 12);
  display_move(d, 0, 0);
  display_line(d, 0, 0);
  display_colour(d, 10);
  display_move(d, 639, 479);
  display_line(d, 639, 479);
  const std::string out = terminal_picture(d, 400, 200);  // one pixel per dot
  const std::vector<std::u32string> lines = visible_lines(out);
  ASSERT_EQ(lines.size(), 121u);
  EXPECT_EQ(lines[0][0], U'\u2801');        // top-left dot
  EXPECT_EQ(lines[119][319], U'\u2880');    // bottom-right dot
  EXPECT_EQ(lines[0][1], U' ');
  EXPECT_NE(out.find("\x1b[91m\xe2\xa0\x81"), std::string::npos) << "light red as bright red";
  EXPECT_NE(out.find("\x1b[92m\xe2\xa2\x80"), std::string::npos) << "light green as bright green";
  EXPECT_EQ(out.rfind("\x1b[H\x1b[J", 0), 0u) << "the picture starts on a cleared screen";
}

// A dot stands for a block of pixels: a one-pixel line still shows when the
// picture is made smaller, in the colour most of the block has.
TEST(TerminalPicture, ThinLinesSurviveTheReduction) {
  Display d;
  display_graphics_mode(d);
  display_colour(d, 7);
  display_move(d, 0, 241);
  display_line(d, 639, 241);
  display_colour(d, 14);
  display_move(d, 0, 242);
  display_line(d, 3, 242);
  const std::vector<std::u32string> lines = visible_lines(terminal_picture(d, 80, 25));
  int lit_rows = 0;
  for (std::size_t row = 0; row + 2 < lines.size(); ++row) {
    bool all_lit = true;
    for (const char32_t cell : lines[row]) all_lit = all_lit && cell != U' ';
    lit_rows += all_lit;
  }
  EXPECT_EQ(lit_rows, 1);
}

TEST(TerminalPicture, EndsWithTheDrawingsTextOnItsOwnLines) {
  Display d = with_heading();
  display_text(d, "There is an error in the trails file\n");
  const std::vector<std::u32string> lines = visible_lines(terminal_picture(d, 200, 60));
  ASSERT_GE(lines.size(), 3u);
  const std::u32string heading = lines[lines.size() - 3];
  EXPECT_EQ(heading.substr(15, 3), U"350");
  EXPECT_EQ(heading.size(), 80u);
  EXPECT_EQ(lines[lines.size() - 2], U"There is an error in the trails file");
}
