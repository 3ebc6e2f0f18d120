// The in-memory picture behind the graphics display: mode switches, current
// position and colour, and exact line drawing that ignores what falls off the
// raster.
#include "output/display.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

const std::uint8_t palette_rgb[16][3] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};

void display_graphics_mode(Display& d) {
  d.graphics = true;
  d.pixels.assign(static_cast<std::size_t>(picture_width) * picture_height, 0);
  d.current_x = 0;
  d.current_y = 0;
  d.text_column = 0;
  d.text_row = 0;
  d.text.clear();
}

void display_text_mode(Display& d) {
  d.graphics = false;
  d.text_column = 0;
  d.text_row = 0;
  if (d.presenter) d.presenter->text_mode();
}

void display_move(Display& d, int x, int y) {
  d.current_x = x;
  d.current_y = y;
}

void display_colour(Display& d, int colour) { d.colour = static_cast<std::uint8_t>(colour & 15); }

void display_pixels(Display& d, int x, int y, int width, int height, const std::uint8_t* indices) {
  if (d.pixels.empty()) return;
  for (int row = std::max(0, -y); row < height && y + row < picture_height; ++row) {
    for (int col = std::max(0, -x); col < width && x + col < picture_width; ++col) {
      d.pixels[static_cast<std::size_t>(y + row) * picture_width + static_cast<std::size_t>(x + col)] =
          static_cast<std::uint8_t>(indices[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                            static_cast<std::size_t>(col)] & 15);
    }
  }
}

namespace {
// Division rounding toward minus infinity, for a positive divisor.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); }

// The steps k at which start + sign * k lies in 0 .. size - 1.
void steps_on_axis(int start, int sign, int size, std::int64_t& lo, std::int64_t& hi) {
  lo = sign > 0 ? -start : start - (size - 1);
  hi = sign > 0 ? size - 1 - start : start;
}
}  // namespace

// Bresenham's line, both end points included, with the error term of the
// symmetric form: err = dx + dy at the start, dy added at every x step and
// dx at every y step (dy is minus the row extent). The walk takes one step
// along the longer axis (x when the extents are equal) at every pixel, and
// after k such steps it stands floor((2 m k + M) / 2M) steps along the other
// axis (M, m: the longer and the shorter extent). So the pixels it sets on
// the raster are found without walking off it: the range of k whose pixel
// lies on the raster is worked out, and the walk starts at the first of
// them with the error term it would have had there.
void display_line(Display& d, int x, int y) {
  const int x0 = d.current_x, y0 = d.current_y;
  d.current_x = x;
  d.current_y = y;
  if (d.pixels.empty()) return;
  const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  const bool x_major = dx >= -dy;
  const std::int64_t M = x_major ? dx : -dy, m = x_major ? -dy : dx;
  std::uint8_t* const raster = d.pixels.data();
  const std::ptrdiff_t row_step = static_cast<std::ptrdiff_t>(sy) * picture_width;
  const std::uint8_t colour = d.colour;
  // The walk steps along the longer axis at every pixel (2 err >= dy always
  // holds on an x-major line, 2 err <= dx on the others), so only the step
  // along the shorter axis is a choice.
  auto walk = [&](std::uint8_t* pixel, int err, std::int64_t lo, std::int64_t hi) {
    if (x_major) {
      for (std::int64_t k = lo;; ++k) {
        *pixel = colour;
        if (k == hi) break;
        const int e2 = 2 * err;
        err += dy;
        pixel += sx;
        if (e2 <= dx) {
          err += dx;
          pixel += row_step;
        }
      }
    } else {
      for (std::int64_t k = lo;; ++k) {
        *pixel = colour;
        if (k == hi) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
          err += dy;
          pixel += sx;
        }
        err += dx;
        pixel += row_step;
      }
    }
  };
  // Both ends on the raster (most lines): the whole walk, from its start.
  auto on_raster = [](int px, int py) { return px >= 0 && px < picture_width && py >= 0 && py < picture_height; };
  if (on_raster(x0, y0) && on_raster(x, y)) {
    walk(raster + static_cast<std::ptrdiff_t>(y0) * picture_width + x0, dx + dy, 0, M);
    return;
  }

  // 1. Steps whose pixel is on the raster along the longer axis...
  std::int64_t lo, hi;
  if (x_major) {
    steps_on_axis(x0, sx, picture_width, lo, hi);
  } else {
    steps_on_axis(y0, sy, picture_height, lo, hi);
  }
  lo = std::max<std::int64_t>(lo, 0);
  hi = std::min(hi, M);
  // 2. ...and along the shorter one, where the offset j(k) never decreases:
  // j(k) >= j_lo from k = ceil((2M j_lo - M) / 2m), j(k) <= j_hi up to
  // k = ceil((2M j_hi + M) / 2m) - 1.
  std::int64_t j_lo, j_hi;
  if (x_major) {
    steps_on_axis(y0, sy, picture_height, j_lo, j_hi);
  } else {
    steps_on_axis(x0, sx, picture_width, j_lo, j_hi);
  }
  j_lo = std::max<std::int64_t>(j_lo, 0);
  j_hi = std::min(j_hi, m);
  if (j_lo > j_hi || lo > hi) return;
  if (m > 0) {
    lo = std::max(lo, ceil_div(2 * M * j_lo - M, 2 * m));
    hi = std::min(hi, ceil_div(2 * M * j_hi + M, 2 * m) - 1);
  }
  if (lo > hi) return;

  // 3. The walk from step lo, as it would have arrived there. On the
  // raster the error term stays within -2 * |dy| .. 2 * dx, so it fits an
  // int again.
  const std::int64_t j = M > 0 ? floor_div(2 * m * lo + M, 2 * M) : 0;
  const std::int64_t steps_x = x_major ? lo : j, steps_y = x_major ? j : lo;
  const int px = x0 + sx * static_cast<int>(steps_x), py = y0 + sy * static_cast<int>(steps_y);
  const int err = static_cast<int>(static_cast<std::int64_t>(dx) * (1 + steps_y) +
                                   static_cast<std::int64_t>(dy) * (1 + steps_x));
  walk(raster + static_cast<std::ptrdiff_t>(py) * picture_width + px, err, lo, hi);
}
