// Braille rendering of the picture for a terminal: each character cell holds
// 2 x 4 dots, each dot stands for a block of picture pixels and is lit when
// the block holds any colour but black; a cell takes the colour most of its
// lit pixels have.
#include "output/terminal_presenter.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "output/display_text.h"

namespace {
// Braille dot bits by column and row of the cell (U+2800 block).
constexpr unsigned braille_bit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
// Palette index to the ANSI colour number of the same hue.
constexpr int ansi_hue[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int ansi_foreground(int colour) { return colour < 8 ? 30 + ansi_hue[colour] : 90 + ansi_hue[colour - 8]; }

void append_braille(std::string& out, unsigned bits) {
  const unsigned code = 0x2800 + bits;  // three bytes of UTF-8
  out.push_back(static_cast<char>(0xE0 | (code >> 12)));
  out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
}

// The drawing's text in the rows it takes in the picture: a row ends at a
// newline or after 80 characters. The row the cursor was left on is kept
// only when something stands in it.
std::vector<std::string> picture_text_rows(const std::string& text) {
  std::vector<std::string> rows(1);
  for (const char c : text) {
    if (c == '\n') {
      rows.emplace_back();
      continue;
    }
    rows.back() += c;
    if (rows.back().size() == static_cast<std::size_t>(text_columns)) rows.emplace_back();
  }
  if (rows.back().empty()) rows.pop_back();
  return rows;
}
}  // namespace

std::string terminal_picture(const Display& d, int columns, int rows) {
  std::string out = "\x1b[H\x1b[J";
  columns = std::max(columns, 1);
  if (d.pixels.size() != static_cast<std::size_t>(picture_width) * picture_height) return out;
  // Room for the picture: all rows but the text's and the one the next command is typed on.
  const std::vector<std::string> text = picture_text_rows(d.text);
  int text_lines = 0;
  for (const std::string& row : text) text_lines += std::max(1, (static_cast<int>(row.size()) + columns - 1) / columns);
  const int picture_rows = std::max(1, rows - text_lines - 1);
  // Dots are square (a cell is about twice as tall as wide); keep 4:3 and never enlarge.
  int dots_w = std::min(2 * columns, picture_width);
  int dots_h = dots_w * 3 / 4;
  if (dots_h > 4 * picture_rows) {
    dots_h = std::min(4 * picture_rows, picture_height);
    dots_w = dots_h * 4 / 3;
  }
  dots_w = std::max(dots_w, 1);
  dots_h = std::max(dots_h, 1);
  const int cells_w = (dots_w + 1) / 2, cells_h = (dots_h + 3) / 4;
  for (int cy = 0; cy < cells_h; ++cy) {
    out += "\x1b[40m";  // the picture's black, whatever the terminal's own background
    int current = -1;
    for (int cx = 0; cx < cells_w; ++cx) {
      unsigned bits = 0;
      int count[16] = {};
      for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 4; ++dy) {
          const int u = 2 * cx + dx, v = 4 * cy + dy;
          if (u >= dots_w || v >= dots_h) continue;
          bool lit = false;
          for (int y = v * picture_height / dots_h; y < (v + 1) * picture_height / dots_h; ++y) {
            for (int x = u * picture_width / dots_w; x < (u + 1) * picture_width / dots_w; ++x) {
              const int colour = display_pixel(d, x, y);
              if (colour == 0) continue;
              lit = true;
              ++count[colour];
            }
          }
          if (lit) bits |= braille_bit[dx][dy];
        }
      }
      if (bits == 0) {
        out += ' ';
        continue;
      }
      const int colour = static_cast<int>(std::max_element(count + 1, count + 16) - count);
      if (colour != current) {
        out += "\x1b[" + std::to_string(ansi_foreground(colour)) + "m";
        current = colour;
      }
      append_braille(out, bits);
    }
    out += "\x1b[0m\n";
  }
  for (const std::string& row : text) out += row + "\n";
  return out;
}

void TerminalPresenter::show(const Display& d) {
  winsize size{};
  const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  terminal.write(terminal_picture(d, known ? size.ws_col : 80, known ? size.ws_row : 25));
}
