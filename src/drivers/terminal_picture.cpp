// The terminal picture through chafa. This file only lays the picture out on
// the terminal (how many cells or pixels, where the text goes) and hands the
// pixels to chafa, which picks symbols or encodes the image.
#include "drivers/terminal_picture.h"

#include <chafa.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "output/display_text.h"
#include "session/driver_rules.h"

extern char** environ;

namespace {
// A terminal that does not tell its cell size is taken to have the cells of
// the terminal that defined sixel images: 10 x 20 pixels.
constexpr int assumed_cell_width = 10, assumed_cell_height = 20;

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

// The picture as chafa reads it (RGBA, row after row), at exactly the
// pixels chafa works on, so that it scales nothing. The picture is first
// sampled in dots of dot_w x dot_h of these pixels: each dot takes the
// colour most lit picture pixels of its block have, black only where the
// whole block is black, so that a one-pixel line stays a whole bright line
// at any reduction.
std::vector<guint8> picture_rgba(const Display& d, int width, int height, int dot_w, int dot_h) {
  const int dots_across = width / dot_w, dots_down = height / dot_h;
  std::vector<guint8> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int v = 0; v < dots_down; ++v) {
    const int y0 = v * picture_height / dots_down, y1 = std::max(y0 + 1, (v + 1) * picture_height / dots_down);
    for (int u = 0; u < dots_across; ++u) {
      const int x0 = u * picture_width / dots_across, x1 = std::max(x0 + 1, (u + 1) * picture_width / dots_across);
      int count[16] = {};
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) ++count[display_pixel(d, x, y) & 15];
      }
      const int colour = static_cast<int>(std::max_element(count + 1, count + 16) - count);
      const std::uint8_t* rgb = palette_rgb[count[colour] > 0 ? colour : 0];
      for (int y = v * dot_h; y < (v + 1) * dot_h; ++y) {
        guint8* out = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(u * dot_w)) * 4];
        for (int x = 0; x < dot_w; ++x, out += 4) {
          out[0] = rgb[0];
          out[1] = rgb[1];
          out[2] = rgb[2];
          out[3] = 255;
        }
      }
    }
  }
  return rgba;
}

// The largest size of the picture's 4:3 shape within width x height, never
// larger than the picture itself.
void fit_picture(int width, int height, int& fit_width, int& fit_height) {
  fit_width = std::min(width, picture_width);
  fit_height = fit_width * 3 / 4;
  if (fit_height > height) {
    fit_height = std::min(height, picture_height);
    fit_width = fit_height * 4 / 3;
  }
  fit_width = std::max(fit_width, 1);
  fit_height = std::max(fit_height, 1);
}

// Where chafa draws and in what: the canvas size in cells and the pixels of
// one cell, the rows the picture takes on the screen. The picture stays
// 4:3 on the screen.
struct Canvas {
  int columns, rows;            // chafa's canvas, cells
  int cell_width, cell_height;  // chafa's cell, pixels
  int dot_width, dot_height;    // chafa's pixels a sampled picture dot takes
  int screen_rows;              // text rows the picture covers
};

Canvas lay_out(TerminalImage image, const TerminalSize& size, int picture_rows) {
  if (image == TerminalImage::symbols_16_colours || image == TerminalImage::symbols_true_colour) {
    // A cell is about twice as tall as wide: 2 x 4 square dots, as braille
    // cells have them; at most one dot a picture pixel. Chafa matches
    // symbols on cells of 8 x 8 pixels: a dot is 4 x 2 of them.
    int dots_w, dots_h;
    fit_picture(2 * size.columns, 4 * picture_rows, dots_w, dots_h);
    const int rows = (dots_h + 3) / 4;
    return {(dots_w + 1) / 2, rows, CHAFA_SYMBOL_WIDTH_PIXELS, CHAFA_SYMBOL_HEIGHT_PIXELS,
            CHAFA_SYMBOL_WIDTH_PIXELS / 2, CHAFA_SYMBOL_HEIGHT_PIXELS / 4, rows};
  }
  const bool told = size.cell_width > 0 && size.cell_height > 0;
  const int cell_w = told ? size.cell_width : assumed_cell_width;
  const int cell_h = told ? size.cell_height : assumed_cell_height;
  int w, h;
  fit_picture(size.columns * cell_w, picture_rows * cell_h, w, h);
  if (image == TerminalImage::sixel && h % 6 != 0 && h > 6) {
    // Sixel images are bands six pixels tall: chafa would cut the rest.
    fit_picture(w, h - h % 6, w, h);
  }
  const int columns = (w + cell_w - 1) / cell_w, rows = (h + cell_h - 1) / cell_h;
  // A sixel image is placed pixel for pixel: chafa is told one-pixel cells
  // so that it makes the image exactly w x h. Kitty and iTerm2 images are
  // placed in cells, which the terminal fills.
  if (image == TerminalImage::sixel) return {w, h, 1, 1, 1, 1, rows};
  return {columns, rows, cell_w, cell_h, 1, 1, rows};
}

ChafaPixelMode pixel_mode(TerminalImage image) {
  switch (image) {
    case TerminalImage::sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case TerminalImage::kitty: return CHAFA_PIXEL_MODE_KITTY;
    case TerminalImage::iterm2: return CHAFA_PIXEL_MODE_ITERM2;
    default: return CHAFA_PIXEL_MODE_SYMBOLS;
  }
}

// Chafa's rendering of the picture, as terminal text without a final newline.
std::string chafa_picture(const Display& d, const Canvas& canvas, const TerminalKind& kind) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, canvas.columns, canvas.rows);
  chafa_canvas_config_set_cell_geometry(config, canvas.cell_width, canvas.cell_height);
  chafa_canvas_config_set_pixel_mode(config, pixel_mode(kind.image));
  chafa_canvas_config_set_canvas_mode(config, kind.image == TerminalImage::symbols_16_colours
                                                  ? CHAFA_CANVAS_MODE_INDEXED_16
                                                  : CHAFA_CANVAS_MODE_TRUECOLOR);
  // A line drawing in 16 flat colours: the colours are the terminal's own
  // as they are; dithering would only speckle them.
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  // Symbols in the lines' colours alone: chafa's choice of two colours a
  // cell shows as blocks of background colour in dense parts.
  chafa_canvas_config_set_fg_only_enabled(config, TRUE);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(
                                             (kind.braille ? CHAFA_SYMBOL_TAG_BRAILLE
                                                           : CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_SOLID) |
                                             CHAFA_SYMBOL_TAG_SPACE));
  chafa_canvas_config_set_symbol_map(config, symbols);
  ChafaCanvas* chafa = chafa_canvas_new(config);
  const int width = canvas.columns * canvas.cell_width, height = canvas.rows * canvas.cell_height;
  const std::vector<guint8> rgba = picture_rgba(d, width, height, canvas.dot_width, canvas.dot_height);
  chafa_canvas_draw_all_pixels(chafa, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height, width * 4);
  GString* printed = chafa_canvas_print(chafa, kind.sequences);
  std::string out(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_canvas_unref(chafa);
  chafa_symbol_map_unref(symbols);
  chafa_canvas_config_unref(config);
  return out;
}

TerminalImage best_image(const ChafaTermInfo* info) {
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return TerminalImage::kitty;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return TerminalImage::iterm2;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return TerminalImage::sixel;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) return TerminalImage::symbols_true_colour;
  return TerminalImage::symbols_16_colours;
}
}  // namespace

TerminalKind::TerminalKind(char** environment)
    : sequences(chafa_term_db_detect(chafa_term_db_get_default(), environment)) {
  image = best_image(sequences);
  // The picture's black behind the symbols, whatever the terminal's own
  // background: set before the picture, and again wherever chafa resets
  // the attributes.
  chafa_term_info_set_seq(sequences, CHAFA_TERM_SEQ_RESET_ATTRIBUTES, "\x1b[0;40m", nullptr);
  braille = true;
  for (char** entry = environment; *entry; ++entry) braille = braille && std::string(*entry) != "TERM=linux";
}

TerminalKind::~TerminalKind() { chafa_term_info_unref(sequences); }

std::string terminal_picture(const Display& d, const TerminalSize& size, const TerminalKind& kind) {
  std::string out = "\x1b[H\x1b[J";
  if (d.pixels.size() != static_cast<std::size_t>(picture_width) * picture_height) return out;
  // Room for the picture: all rows but the text's and the one the next command is typed on.
  const int columns = std::max(size.columns, 1);
  const std::vector<std::string> text = picture_text_rows(d.text);
  int text_lines = 0;
  for (const std::string& row : text) text_lines += std::max(1, (static_cast<int>(row.size()) + columns - 1) / columns);
  const int picture_rows = std::max(1, size.rows - text_lines - 1);
  TerminalSize screen = size;
  screen.columns = columns;
  const Canvas canvas = lay_out(kind.image, screen, picture_rows);
  out += "\x1b[0;40m" + chafa_picture(d, canvas, kind);
  // The cursor after an image differs between terminals: the text goes to
  // the row below the picture by its number (the screen was cleared and the
  // picture fits, so nothing scrolled).
  out += "\x1b[0m\x1b[" + std::to_string(canvas.screen_rows + 1) + ";1H";
  for (const std::string& row : text) out += row + "\n";
  return out;
}

TerminalPresenter::TerminalPresenter(TextSink& console_text) : terminal(console_text), kind(environ) {}

void TerminalPresenter::show(const Display& d) {
  winsize window{};
  TerminalSize size;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
    size.columns = window.ws_col;
    size.rows = window.ws_row;
    size.cell_width = window.ws_xpixel / window.ws_col;
    size.cell_height = window.ws_ypixel / window.ws_row;
  }
  shown = terminal_picture(d, size, kind);
  terminal.write(shown);
}

std::string TerminalPresenter::key_list(bool shown_over_picture) const {
  if (shown.empty() || !shown_over_picture) return shown;
  // Written in the top left corner as a block of even lines; the cursor
  // goes back where it was.
  std::vector<std::string> lines;
  std::size_t width = 0;
  for (const char* line = key_help_text(KeyPlace::terminal).c_str(); *line;) {
    const char* end = std::strchr(line, '\n');
    lines.emplace_back(line, end);
    width = std::max(width, lines.back().size() + 1);
    line = end + 1;
  }
  std::string out = "\x1b" "7";
  for (std::size_t row = 0; row < lines.size(); ++row) {
    lines[row].resize(width, ' ');
    out += "\x1b[" + std::to_string(row + 1) + ";1H\x1b[0;40;97m" + lines[row] + "\x1b[0m";
  }
  return out + "\x1b" "8";
}
