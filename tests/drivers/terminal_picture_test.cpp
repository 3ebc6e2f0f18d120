// The terminal picture through chafa: what each kind of terminal gets (an
// image or symbols), its size for the terminal's size, the drawing in it and
// the drawing's text below it.
#include "drivers/terminal_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "output/display_text.h"
#include "support/session_runner.h"
#include "support/sixel_image.h"
#include "support/map_fixture.h"

namespace {
// A terminal described by environment entries such as "TERM=foot".
struct Environment {
  explicit Environment(std::vector<std::string> entries) : strings(std::move(entries)) {
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
  char** get() { return pointers.data(); }
};

// The output split where the cursor is sent to the row below the picture.
struct Parts {
  std::string picture;  // everything before
  int text_row = 0;     // the row the text starts on, 1 at the top
  std::string text;     // everything after
};

Parts split(const std::string& out) {
  Parts parts;
  const std::size_t at = out.rfind(";1H");
  const std::size_t csi = out.rfind("\x1b[", at);
  if (at == std::string::npos || csi == std::string::npos) return parts;
  parts.picture = out.substr(0, csi);
  parts.text_row = std::stoi(out.substr(csi + 2, at - csi - 2));
  parts.text = out.substr(at + 3);
  return parts;
}

// The text's lines with the escape sequences taken out; a character of any
// length in UTF-8 counts as one.
std::vector<std::u32string> visible_lines(const std::string& out) {
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < out.size();) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0x1b) {  // ESC [ parameters, then one final byte in @..~
      i += 2;
      while (i < out.size() && (out[i] < '@' || out[i] > '~')) ++i;
      ++i;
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

bool braille_or_block(char32_t c) { return (c >= 0x2800 && c <= 0x28FF) || (c >= 0x2580 && c <= 0x259F); }

Display with_heading() {
  Display d;
  display_graphics_mode(d);
  display_text(d, std::string(15, ' ') + "350" + std::string(20, ' ') + "00" + std::string(40, ' '));
  return d;
}

// A real drawing: the hidden-line view of a small map.
const Display& drawn_picture() {
  static SessionRun run;
  if (run.status == -1) {
    run.folder.write("map", flat_map(60, 60, 100).bytes());
    run.run({"map", "none", "v"});
  }
  return run.session.display;
}
}  // namespace

TEST(TerminalPicture, EachKindOfTerminalGetsWhatItShows) {
  struct Case {
    std::vector<std::string> environment;
    TerminalImage image;
    const char* holds;  // the sign of the picture in the output: an image's introducer, or a braille or block cell
  } cases[] = {
      {{}, TerminalImage::symbols_16_colours, "\xe2\xa0"},
      {{"TERM=linux"}, TerminalImage::symbols_16_colours, "\xe2\x96"},  // its font has no braille
      {{"TERM=tmux-256color"}, TerminalImage::symbols_16_colours, "\xe2\xa0"},
      {{"TERM=xterm-256color"}, TerminalImage::symbols_true_colour, "\xe2\xa0"},
      {{"TERM=foot"}, TerminalImage::sixel, "\x1bP"},
      {{"TERM=mlterm"}, TerminalImage::sixel, "\x1bP"},
      {{"TERM=xterm-kitty"}, TerminalImage::kitty, "\x1b_G"},
      {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, TerminalImage::iterm2, "\x1b]1337;File="},
  };
  const char* const introducers[] = {"\x1bP", "\x1b_G", "\x1b]1337;File="};
  for (Case& c : cases) {
    SCOPED_TRACE(c.environment.empty() ? "no TERM" : c.environment[0]);
    Environment environment(c.environment);
    const TerminalKind kind(environment.get());
    EXPECT_EQ(kind.image, c.image);
    const std::string out = terminal_picture(drawn_picture(), TerminalSize{200, 60, 10, 20}, kind);
    EXPECT_EQ(out.rfind("\x1b[H\x1b[J", 0), 0u) << "the picture starts on a cleared screen";
    EXPECT_NE(out.find(c.holds), std::string::npos);
    for (const char* introducer : introducers) {
      EXPECT_EQ(out.find(introducer) != std::string::npos, introducer == std::string(c.holds));
    }
  }
}

TEST(TerminalPicture, SymbolsFillTheTerminalKeepingTheShapeAndLeaveRoomForTheText) {
  struct Case {
    int columns, rows;
    bool heading;
    std::size_t cells_wide, cells_high;
  } cases[] = {
      {200, 60, true, 155, 58},   // tall enough for 58 rows, 4:3 in square dots
      {80, 25, false, 64, 24},    // no text: only the command's line is kept free
      {400, 200, true, 320, 120}, // one dot a pixel at most: never enlarged
      {20, 60, true, 20, 8},      // narrow: the width decides
  };
  Environment environment({"TERM=xterm"});
  const TerminalKind kind(environment.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    Display d = c.heading ? with_heading() : Display{};
    if (!c.heading) display_graphics_mode(d);
    display_colour(d, 15);  // a frame, so that every row and column holds something
    display_move(d, 0, 0);
    display_line(d, 639, 0);
    display_line(d, 639, 479);
    display_line(d, 0, 479);
    display_line(d, 0, 0);
    const Parts parts = split(terminal_picture(d, TerminalSize{c.columns, c.rows}, kind));
    const std::vector<std::u32string> lines = visible_lines(parts.picture);
    ASSERT_EQ(lines.size(), c.cells_high);
    EXPECT_EQ(lines[0].size(), c.cells_wide);
    EXPECT_EQ(lines[c.cells_high - 1].size(), c.cells_wide);
    EXPECT_TRUE(braille_or_block(lines[0][0]));
    EXPECT_TRUE(braille_or_block(lines[c.cells_high - 1][c.cells_wide - 1]));
    EXPECT_EQ(parts.text_row, static_cast<int>(c.cells_high) + 1);
    // On the screen the heading wraps on a narrow terminal; the command's line must still fit.
    const int screen_rows = static_cast<int>(c.cells_high) + (c.heading ? (80 + c.columns - 1) / c.columns : 0) + 1;
    EXPECT_LE(screen_rows, c.rows) << "the command line scrolls the picture";
    EXPECT_EQ(parts.text, c.heading ? d.text + "\n" : "");
  }
}

// The drawing in symbols: lit cells where the picture has lines, in the
// colour the line has (the nearest of the terminal's 16, or its own RGB).
TEST(TerminalPicture, SymbolsShowTheLinesInTheirColour) {
  Display d;
  display_graphics_mode(d);
  display_colour(d, 12);
  display_move(d, 0, 0);
  display_line(d, 639, 0);
  display_colour(d, 10);
  display_move(d, 0, 479);
  display_line(d, 639, 479);
  struct Case {
    const char* term;
    const char* top_colour;     // the light red line's
    const char* bottom_colour;  // the light green line's
  } cases[] = {
      {"TERM=xterm", "91", "92"},
      {"TERM=xterm-256color", "38;2;255;85;85", "38;2;85;255;85"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    Environment environment({c.term});
    const TerminalKind kind(environment.get());
    const Parts parts = split(terminal_picture(d, TerminalSize{80, 25}, kind));
    const std::vector<std::u32string> lines = visible_lines(parts.picture);
    ASSERT_EQ(lines.size(), 24u);
    for (const std::size_t row : {std::size_t{0}, std::size_t{23}}) {
      for (const char32_t cell : lines[row]) EXPECT_TRUE(braille_or_block(cell)) << "row " << row;
    }
    for (std::size_t row = 1; row < 23; ++row) {
      for (const char32_t cell : lines[row]) EXPECT_TRUE(cell == U' ' || cell == U'\u2800') << "row " << row;
    }
    const std::size_t bottom = parts.picture.rfind('\n');
    EXPECT_NE(parts.picture.substr(0, bottom).find(c.top_colour), std::string::npos);
    EXPECT_NE(parts.picture.substr(bottom).find(c.bottom_colour), std::string::npos);
  }
}

// A one-pixel diagonal seen from far is still one unbroken line of dots:
// every row of cells holds lit cells, each next to the row above's.
TEST(TerminalPicture, SymbolsKeepAThinDiagonalUnbroken) {
  Display d;
  display_graphics_mode(d);
  display_colour(d, 7);
  display_move(d, 0, 0);
  display_line(d, 639, 479);
  for (const char* term : {"TERM=xterm", "TERM=linux"}) {
    SCOPED_TRACE(term);
    Environment environment({term});
    const TerminalKind kind(environment.get());
    const std::vector<std::u32string> lines = visible_lines(split(terminal_picture(d, {80, 25}, kind)).picture);
    ASSERT_EQ(lines.size(), 24u);
    std::size_t previous_last = 0;
    for (std::size_t row = 0; row < lines.size(); ++row) {
      const std::size_t first = lines[row].find_first_not_of(U" \u2800");
      const std::size_t last = lines[row].find_last_not_of(U" \u2800");
      ASSERT_NE(first, std::u32string::npos) << "row " << row << " is empty";
      if (row > 0) {
        EXPECT_LE(first, previous_last + 1) << "a gap before row " << row;
      }
      previous_last = last;
    }
  }
}

// A sixel terminal gets the picture pixel for pixel, reduced only when the
// terminal is smaller; the text goes below the rows the image covers.
TEST(TerminalPicture, SixelTerminalsGetThePictureItself) {
  const Display& picture = drawn_picture();
  ASSERT_FALSE(picture.text.empty()) << "v printed no heading scale";
  struct Case {
    TerminalSize size;
    int width, height;  // of the image
    int text_row;
  } cases[] = {
      {{200, 60, 10, 20}, 640, 480, 25},
      {{100, 30, 9, 18}, 640, 480, 28},  // 480 / 18 = 26.7 rows
      {{80, 25, 0, 0}, 608, 456, 24},    // cells not told: 10 x 20; 23 rows, whole sixel bands
      {{40, 40, 8, 16}, 320, 240, 16},   // narrow: 320 pixels wide
  };
  Environment environment({"TERM=foot"});
  const TerminalKind kind(environment.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.columns) + " x " + std::to_string(c.size.rows));
    const Parts parts = split(terminal_picture(picture, c.size, kind));
    const SixelImage image = decode_first_sixel(parts.picture);
    ASSERT_EQ(image.error, "");
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(parts.text_row, c.text_row);
    EXPECT_EQ(parts.text.substr(0, 80), picture.text.substr(0, 80));
    if (c.width == picture_width && c.height == picture_height) {
      EXPECT_EQ(palette_mismatches(image, picture), 0) << "pixels of the image that differ from the picture";
    }
  }
}

// Kitty and iTerm2 images fill the cells the picture may take; the terminal
// scales them.
TEST(TerminalPicture, KittyAndITermImagesNameTheirCells) {
  struct Case {
    std::vector<std::string> environment;
    const char* cells;
  } cases[] = {
      {{"TERM=xterm-kitty"}, "c=64,r=24"},
      {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, "width=64;height=24"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.environment[0]);
    Environment environment(c.environment);
    const TerminalKind kind(environment.get());
    const Parts parts = split(terminal_picture(drawn_picture(), TerminalSize{200, 60, 10, 20}, kind));
    EXPECT_NE(parts.picture.find(c.cells), std::string::npos) << parts.picture.substr(0, 100);
    EXPECT_EQ(parts.text_row, 25);
  }
}

TEST(TerminalPicture, EndsWithTheDrawingsTextOnItsOwnLines) {
  Display d = with_heading();
  display_text(d, "There is an error in the trails file\n");
  Environment environment({"TERM=xterm"});
  const TerminalKind kind(environment.get());
  const std::vector<std::u32string> lines = visible_lines(split(terminal_picture(d, {200, 60}, kind)).text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(15, 3), U"350");
  EXPECT_EQ(lines[0].size(), 80u);
  EXPECT_EQ(lines[1], U"There is an error in the trails file");
  EXPECT_EQ(lines[2], U"");
}

// F1's key list: over the picture in the top left corner with the cursor
// put back, and the picture itself to put it away; nothing in text mode.
TEST(TerminalPicture, TheKeyListGoesOverThePictureAndThePictureBack) {
  TextLog printed;
  TerminalPresenter presenter(printed);
  EXPECT_EQ(presenter.key_list(true), "") << "no picture yet";
  presenter.show(drawn_picture());
  const std::string picture = printed.output;
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(presenter.key_list(false), picture);
  const std::string list = presenter.key_list(true);
  EXPECT_EQ(list.rfind("\x1b" "7\x1b[1;1H", 0), 0u);
  EXPECT_EQ(list.substr(list.size() - 2), "\x1b" "8");
  EXPECT_NE(list.find(" Alt+Up, Alt+Down"), std::string::npos);
  EXPECT_EQ(list.find('\n'), std::string::npos) << "the list must not scroll the picture";
  presenter.text_mode();
  EXPECT_EQ(presenter.key_list(true), "");
  EXPECT_EQ(printed.output, picture) << "the presenter printed the list itself";
}
