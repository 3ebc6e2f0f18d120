// Drawn skyline: the tops recorded from the plot device's lines against the
// pixels the picture sets for the same lines, and what the recording leaves
// alone.
#include "output/drawn_skyline.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "output/display.h"
#include "output/plot_device.h"

namespace {
struct Picture {
  Display display;
  PlotDevice plot;
  Picture() {
    plot.display = &display;
    display_graphics_mode(display);
    start_skyline(plot.skyline);
  }
  void line(int x0, int y0, int x1, int y1) {
    plot_move(plot, static_cast<i16>(x0), static_cast<i16>(y0));
    plot_line(plot, static_cast<i16>(x1), static_cast<i16>(y1));
  }
  // Topmost lit row of the column, screen_height when none.
  int lit_top(int x) const {
    for (int y = 0; y < screen_height; ++y)
      if (display_pixel(display, x, y) != 0) return y;
    return screen_height;
  }
};

// "column:top" of every column whose top is not clear.
std::string tops(const DrawnSkyline& s) {
  std::string out;
  for (int x = 0; x < screen_width; ++x) {
    if (s.top[x] == screen_height) continue;
    if (!out.empty()) out += " ";
    out += std::to_string(x) + ":" + std::to_string(s.top[x]);
  }
  return out;
}
}  // namespace

TEST(DrawnSkyline, TopsOfHandMadeLines) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    const char* tops;
  } cases[] = {
      {"a point", 5, 7, 5, 7, "5:7"},
      {"upright: its upper end", 5, 90, 5, 20, "5:20"},
      {"level", 3, 9, 6, 9, "3:9 4:9 5:9 6:9"},
      {"steep: every row it passes over the half columns", 10, 10, 12, 40, "10:10 11:17 12:32"},
      {"shallow", 0, 0, 4, 2, "0:0 1:0 2:1 3:1 4:2"},
      {"above the screen counts as full to the top", 2, -50, 4, -40, "2:-1 3:-1 4:-1"},
      {"cut at the screen's sides", -100, 300, 1, 300, "0:300 1:300"},
      {"below the screen leaves the columns clear", 7, 500, 8, 600, ""},
      {"wholly off to the right", 700, 10, 900, 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p;
    p.line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(tops(p.plot.skyline), c.tops);
  }
}

TEST(DrawnSkyline, NeverBelowALitPixelAndAtMostOneRowAbove) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> x(-200, 840), y(-200, 680);
  for (int k = 0; k < 300; ++k) {
    Picture p;
    const int x0 = x(random), y0 = y(random), x1 = x(random), y1 = y(random);
    SCOPED_TRACE(std::to_string(x0) + "," + std::to_string(y0) + " to " + std::to_string(x1) + "," +
                 std::to_string(y1));
    p.line(x0, y0, x1, y1);
    for (int c = 0; c < screen_width; ++c) {
      const int lit = p.lit_top(c), top = p.plot.skyline.top[c];
      if (lit < screen_height) {
        EXPECT_LE(top, lit) << c;
        EXPECT_GE(top, lit == 0 ? -1 : lit - 1) << c;
      } else {
        EXPECT_TRUE(top == -1 || top >= screen_height - 1) << c << ": " << top;
      }
    }
  }
}

TEST(DrawnSkyline, FollowsThePenAndOnlyWhileRecording) {
  Picture p;
  // A polyline: the skipped move to the last end point keeps the pen there.
  plot_move(p.plot, 0, 100);
  plot_line(p.plot, 2, 100);
  plot_move(p.plot, 2, 100);
  plot_line(p.plot, 2, 50);
  EXPECT_EQ(tops(p.plot.skyline), "0:100 1:100 2:50");
  // Labels drawn after the drawing are not part of its skyline.
  stop_skyline(p.plot.skyline);
  p.line(0, 10, 20, 10);
  plot_label(p.plot, 30, 100, 2, 20, 26, 4, "x");
  EXPECT_EQ(tops(p.plot.skyline), "0:100 1:100 2:50");
  start_skyline(p.plot.skyline);
  EXPECT_EQ(tops(p.plot.skyline), "");
}
