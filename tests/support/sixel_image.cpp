// A small sixel decoder: raster attributes, colour definitions in RGB
// percentages, colour selection, repeats, carriage returns and new lines.
// Six pixels a character, painted in the selected colour where a bit is set.
#include "support/sixel_image.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>

namespace {
// The decimal numbers separated by ';' at text[at...]; at moves past them.
std::vector<int> numbers(const std::string& text, std::size_t& at) {
  // The list starts with one zero, so a caller may read the first value unchecked, and an omitted
  // number counts as 0: "1;;3" gives {1, 0, 3}, and text without digits gives {0}.
  std::vector<int> values(1, 0);
  while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == ';')) {
    if (text[at] == ';') {
      values.push_back(0);
    } else {
      values.back() = values.back() * 10 + (text[at] - '0');
    }
    ++at;
  }
  return values;
}

std::uint8_t from_percent(int percent) {
  // Clamping first keeps the result within a byte; halves round up, so 50 percent is 127.5 and
  // becomes 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(percent, 0, 100) * 255.0 / 100.0));
}

// The palette index nearest to an RGB colour.
int nearest_palette_index(const std::uint8_t* rgb) {
  int best = 0, best_distance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    int distance = 0;
    for (int k = 0; k < 3; ++k) distance += (rgb[k] - palette_rgb[i][k]) * (rgb[k] - palette_rgb[i][k]);
    // A squared distance is at most 3 * 255 * 255 = 195,075, below the starting value, so entry 0
    // is taken first; the strict comparison keeps the lower index on a tie.
    if (distance < best_distance) best = i, best_distance = distance;
  }
  return best;
}

struct Painted {
  int x, y;
  std::uint8_t r, g, b;
};
}  // namespace

SixelImage decode_first_sixel(const std::string& text) {
  SixelImage image;
  const std::size_t start = text.find("\x1bP");
  if (start == std::string::npos) {
    image.error = "no sixel image";
    return image;
  }
  std::size_t at = start + 2;
  // The parameters between ESC P and 'q' are read only to step over them.
  numbers(text, at);
  if (at >= text.size() || text[at] != 'q') {
    image.error = "not a sixel image";
    return image;
  }
  ++at;
  std::map<int, std::array<std::uint8_t, 3>> colours;
  std::array<std::uint8_t, 3> colour = {0, 0, 0};
  // Pixels are collected first and drawn after the loop, because without raster attributes the
  // image size is known only once all data is read.
  std::vector<Painted> painted;
  int x = 0, band = 0, extent_w = 0, extent_h = 0;
  int declared_w = 0, declared_h = 0;
  while (at < text.size()) {
    const char c = text[at];
    // Leaving before the position advances keeps it below the text's length, which is how the
    // check after the loop tells an ended image from one cut short.
    if (c == '\x1b') break;  // the string terminator
    ++at;
    if (c == '"') {
      const std::vector<int> raster = numbers(text, at);
      if (raster.size() >= 4) declared_w = raster[2], declared_h = raster[3];
    } else if (c == '#') {
      const std::vector<int> v = numbers(text, at);
      if (v.size() >= 5 && v[1] == 2) {
        colours[v[0]] = {from_percent(v[2]), from_percent(v[3]), from_percent(v[4])};
      }
      // A definition also selects its colour; a number not defined before selects black, as the
      // map adds a zeroed entry for it.
      colour = colours[v[0]];
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      ++band;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int repeat = 1;
      char data = c;
      if (c == '!') {
        repeat = numbers(text, at)[0];
        // A text that ends right after the count leaves the loop with the position at the end, so
        // it is reported as an image that does not end.
        if (at >= text.size()) break;
        data = text[at++];
        if (data < '?' || data > '~') {
          image.error = "a repeat without sixel data";
          return image;
        }
      }
      // The six bits run from top to bottom, lowest bit first: 'A' is 65 - 63 = 2 and paints only
      // the second pixel of the band, '~' gives 63 and paints all six.
      const int bits = data - '?';
      for (int i = 0; i < repeat; ++i, ++x) {
        for (int bit = 0; bit < 6; ++bit) {
          if (!(bits & (1 << bit))) continue;
          painted.push_back({x, 6 * band + bit, colour[0], colour[1], colour[2]});
          extent_h = std::max(extent_h, 6 * band + bit + 1);
        }
      }
      // Blank columns count towards the width, while the height grows only with painted pixels.
      extent_w = std::max(extent_w, x);
    }
  }
  if (at >= text.size()) {
    image.error = "the image does not end";
    return image;
  }
  image.width = declared_w > 0 ? declared_w : extent_w;
  image.height = declared_h > 0 ? declared_h : extent_h;
  image.rgb.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3, 0);
  for (const Painted& p : painted) {
    if (p.x >= image.width || p.y >= image.height) continue;  // beyond the declared size: cut off
    const std::size_t i = (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(p.x)) * 3;
    image.rgb[i] = p.r;
    image.rgb[i + 1] = p.g;
    image.rgb[i + 2] = p.b;
  }
  return image;
}

long palette_mismatches(const SixelImage& image, const Display& picture) {
  // This check comes before the indexing below, which relies on the image having the picture's
  // size.
  if (image.width != picture_width || image.height != picture_height) return -1;
  long wrong = 0;
  for (int y = 0; y < picture_height; ++y) {
    for (int x = 0; x < picture_width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * picture_width + static_cast<std::size_t>(x)) * 3;
      wrong += nearest_palette_index(&image.rgb[i]) != display_pixel(picture, x, y);
    }
  }
  return wrong;
}
