// The in-memory picture behind the graphics display: mode switches, current
// position and colour, and exact line drawing that ignores what falls off the
// raster.
#include "output/display.h"

#include <algorithm>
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

static void put_pixel(Display& d, int x, int y) {
  if (x < 0 || x >= picture_width || y < 0 || y >= picture_height) return;
  d.pixels[static_cast<std::size_t>(y) * picture_width + static_cast<std::size_t>(x)] = d.colour;
}

// Bresenham's line, both end points included. A line whose two ends lie
// beyond the same edge of the raster cannot touch it and is skipped whole.
void display_line(Display& d, int x, int y) {
  int x0 = d.current_x, y0 = d.current_y;
  d.current_x = x;
  d.current_y = y;
  if (d.pixels.empty()) return;
  if ((x0 < 0 && x < 0) || (y0 < 0 && y < 0) ||
      (x0 >= picture_width && x >= picture_width) || (y0 >= picture_height && y >= picture_height)) {
    return;
  }
  const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
  const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    put_pixel(d, x0, y0);
    if (x0 == x && y0 == y) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}
