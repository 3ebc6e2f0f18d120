// Drawn skyline: each line bounds, column by column, the rows a line drawer
// may set for it; the tops keep the smallest.
#include "output/drawn_skyline.h"

#include <algorithm>
#include <cmath>
#include <iterator>

void start_skyline(DrawnSkyline& s) {
  std::fill(std::begin(s.top), std::end(s.top), screen_height);
  s.recording = true;
}

void stop_skyline(DrawnSkyline& s) { s.recording = false; }

void skyline_line(DrawnSkyline& s, int x, int y) {
  const int x0 = s.pen_x, y0 = s.pen_y;
  s.pen_x = x, s.pen_y = y;
  const int left = std::max(std::min(x0, x), 0), right = std::min(std::max(x0, x), screen_width - 1);
  const int highest = std::min(y0, y);
  for (int c = left; c <= right; ++c) {
    // 1. The line's highest point over the half columns either side of c:
    // a steep line sets every row it passes there, a shallow one the row
    // nearest it, so no set pixel lies above that point less half a row.
    int row = highest;
    if (x0 != x) {
      const double slope = static_cast<double>(y - y0) / static_cast<double>(x - x0);
      const double a = std::max(c - 0.5, static_cast<double>(std::min(x0, x)));
      const double b = std::min(c + 0.5, static_cast<double>(std::max(x0, x)));
      const double top = std::min(y0 + slope * (a - x0), y0 + slope * (b - x0));
      row = std::max(highest, static_cast<int>(std::ceil(top - 0.5)));
    }
    // 2. Above the screen, the column is full to its top.
    s.top[c] = std::min(s.top[c], std::max(row, -1));
  }
}
