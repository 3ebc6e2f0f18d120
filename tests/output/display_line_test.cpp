// Line drawing on the picture: the clipped walk must set exactly the raster
// pixels of the whole Bresenham walk from the first end to the second,
// whatever part of the line lies off the raster and however far.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "output/display.h"

namespace {
// The whole walk, every pixel stepped, off-raster ones ignored.
void walk_line(std::vector<std::uint8_t>& pixels, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (x0 >= 0 && x0 < picture_width && y0 >= 0 && y0 < picture_height) {
      pixels[static_cast<std::size_t>(y0) * picture_width + static_cast<std::size_t>(x0)] = colour;
    }
    if (x0 == x1 && y0 == y1) break;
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

struct Line {
  int x0, y0, x1, y1;
};

// Draws each line alone on a cleared picture and compares it with the walk;
// stops at the first line that differs and names it.
void expect_walks(const std::vector<Line>& lines) {
  Display d;
  display_graphics_mode(d);
  display_colour(d, 12);
  std::vector<std::uint8_t> expected(d.pixels.size(), 0);
  for (const Line& l : lines) {
    std::fill(d.pixels.begin(), d.pixels.end(), 0);
    std::fill(expected.begin(), expected.end(), 0);
    display_move(d, l.x0, l.y0);
    display_line(d, l.x1, l.y1);
    walk_line(expected, l.x0, l.y0, l.x1, l.y1, 12);
    ASSERT_TRUE(d.pixels == expected) << "line (" << l.x0 << ", " << l.y0 << ") to (" << l.x1 << ", "
                                      << l.y1 << ")";
    ASSERT_EQ(d.current_x, l.x1);
    ASSERT_EQ(d.current_y, l.y1);
  }
}
}  // namespace

TEST(DisplayLine, EndsOnAndAroundEveryEdgeOfTheRaster) {
  // Columns and rows at the edges, just inside and outside them, and far
  // off the raster to the 16-bit limits of the plot device.
  const int xs[] = {-32768, -20011, -641, -3, -1, 0, 1, 317, 638, 639, 640, 642, 1283, 32767};
  const int ys[] = {-32768, -9999, -481, -2, -1, 0, 1, 239, 478, 479, 480, 483, 961, 32767};
  std::vector<Line> lines;
  for (int x0 : xs) for (int y0 : ys) for (int x1 : xs) for (int y1 : ys) lines.push_back({x0, y0, x1, y1});
  expect_walks(lines);
}

TEST(DisplayLine, ShortLinesInEveryDirectionAcrossTheCorners) {
  // Every line of up to 9 pixels each way from points around two corners,
  // where ties of the error term decide the pixel.
  std::vector<Line> lines;
  for (int cx : {0, 639}) {
    for (int cy : {0, 479}) {
      for (int x0 = cx - 3; x0 <= cx + 3; ++x0) {
        for (int y0 = cy - 3; y0 <= cy + 3; ++y0) {
          for (int ex = -9; ex <= 9; ++ex) {
            for (int ey = -9; ey <= 9; ++ey) lines.push_back({x0, y0, x0 + ex, y0 + ey});
          }
        }
      }
    }
  }
  expect_walks(lines);
}

TEST(DisplayLine, RandomLongLinesThroughTheRaster) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> far(-32768, 32767), near_x(-700, 1340), near_y(-500, 980);
  std::vector<Line> lines;
  for (int n = 0; n < 3000; ++n) {
    if (n % 2 == 0) {
      lines.push_back({far(random), far(random), near_x(random), near_y(random)});
    } else {
      lines.push_back({near_x(random), near_y(random), near_x(random), near_y(random)});
    }
  }
  expect_walks(lines);
}
