// Plot device: the PostScript text of move, line and colour, the page
// mapping, the stroke of long paths, the forgotten end point and the stroke
// before a colour; and the same primitives on the picture.
#include "output/plot_device.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/scene.h"

namespace {
struct Case {
  const char* name;
  std::function<void(PlotDevice&)> calls;
  const char* text;  // psout afterwards
};

void check(const Case cases[], std::size_t n, bool page_mapping) {
  for (std::size_t k = 0; k < n; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    Scene scene;
    scene.record();
    if (page_mapping) {
      scene.s.plot.page.offset = 36.0;
      scene.s.plot.page.scale = (8.5 * 72.0 + (-2.0) * 36.0) / 479.0;
    }
    c.calls(scene.s.plot);
    EXPECT_EQ(scene.psout(), c.text);
  }
}
}  // namespace

TEST(PlotDevice, PageMapping) {
  const Case cases[] = {
      {"top-left pixel at the margins",
       [](PlotDevice& p) { plot_line(p, 5, 5); plot_move(p, 0, 0); },
       "41.64 41.64 l\n36.00 36.00 m\n"},
      {"bottom-right pixel: row to page x, column to page y",
       [](PlotDevice& p) { plot_move(p, 0, 0); plot_line(p, 639, 479); },
       "36.00 36.00 m\n576.00 756.38 l\n"},
      {"negative coordinates go past the margin",
       [](PlotDevice& p) { plot_move(p, -3, 480); },
       "577.13 32.62 m\n"},
  };
  check(cases, std::size(cases), true);
}

TEST(PlotDevice, StrokesAndSkippedMoves) {
  auto pending = [](PlotDevice& p, int n, i16 x, i16 y) {
    plot_line(p, x, y);
    p.page.pending_segments = static_cast<i16>(n);
  };
  const Case cases[] = {
      {"100 pending: a move to a new point only moves",
       [&](PlotDevice& p) { pending(p, 100, 1, 1); plot_move(p, 2, 2); },
       "1.00 1.00 l\n2.00 2.00 m\n"},
      {"101 pending: stroke first, then the count restarts",
       [&](PlotDevice& p) {
         pending(p, 101, 1, 1);
         plot_move(p, 2, 2);
         EXPECT_EQ(p.page.pending_segments, 0);
       },
       "1.00 1.00 l\n n\n2.00 2.00 m\n"},
      {"a move to the last end point writes nothing, however much is pending",
       [&](PlotDevice& p) {
         pending(p, 150, 4, 7);
         plot_move(p, 4, 7);
         EXPECT_EQ(p.page.pending_segments, 150);
       },
       "7.00 4.00 l\n"},
      {"a forgotten end point: the move to it is written",
       [](PlotDevice& p) {
         plot_move(p, 1, 2);
         plot_line(p, 3, 4);
         plot_forget_end_point(p);
         plot_move(p, 3, 4);
       },
       "2.00 1.00 m\n4.00 3.00 l\n4.00 3.00 m\n"},
  };
  check(cases, std::size(cases), false);
}

TEST(PlotDevice, LongPolylineIsNeverBroken) {
  Scene scene;
  scene.record();
  PlotDevice& p = scene.s.plot;
  plot_move(p, 0, 0);
  for (int k = 1; k <= 150; ++k) plot_line(p, static_cast<i16>(k % 2), static_cast<i16>(k % 3));
  EXPECT_EQ(p.page.pending_segments, 150);
  EXPECT_EQ(scene.psout().find(" n"), std::string::npos);
  plot_move(p, 9, 9);
  EXPECT_EQ(scene.psout().substr(scene.psout().size() - 15), " n\n9.00 9.00 m\n");
}

TEST(PlotDevice, Colours) {
  const Case cases[] = {
      {"the six PostScript colours",
       [](PlotDevice& p) { for (int k : {7, 9, 10, 12, 14, 15}) plot_colour(p, static_cast<i16>(k)); },
       ".5 .5 .5 c\n0 0 1 c\n0 1 0 c\n1 0 0 c\n1 1 0 c\n1 1 1 c\n"},
      {"indices without a PostScript colour write nothing",
       [](PlotDevice& p) { for (int k : {0, 1, 2, 3, 4, 5, 6, 8, 11, 13}) plot_colour(p, static_cast<i16>(k)); },
       ""},
      {"a colour with segments pending strokes them first and starts a new path",
       [](PlotDevice& p) {
         plot_move(p, 0, 0);
         plot_line(p, 5, 0);
         plot_colour(p, 12);
         EXPECT_EQ(p.page.pending_segments, 0);
         plot_move(p, 5, 0);  // where the stroked path ended
         plot_line(p, 5, 5);
       },
       "0.00 0.00 m\n0.00 5.00 l\n n\n1 0 0 c\n0.00 5.00 m\n5.00 5.00 l\n"},
      {"an index without a colour line leaves the path alone",
       [](PlotDevice& p) {
         plot_move(p, 0, 0);
         plot_line(p, 5, 0);
         plot_colour(p, 1);
         plot_move(p, 5, 0);
         EXPECT_EQ(p.page.pending_segments, 1);
       },
       "0.00 0.00 m\n0.00 5.00 l\n"},
      {"a colour with nothing pending is written at once",
       [](PlotDevice& p) {
         plot_move(p, 0, 0);
         plot_colour(p, 10);
       },
       "0.00 0.00 m\n0 1 0 c\n"},
  };
  check(cases, std::size(cases), false);
}

TEST(PlotDevice, ScreenPrimitivesDrawOnThePicture) {
  Scene scene;
  SceneRecords& s = scene.s;
  PlotDevice& p = s.plot;
  display_graphics_mode(s.display);
  plot_colour(p, 12);
  plot_move(p, 1, 1);
  plot_line(p, 4, 1);
  plot_move(p, 4, 1);  // the pen is there already: the polyline goes on
  plot_line(p, 4, 3);
  EXPECT_EQ(scene.psout(), "");
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(display_pixel(s.display, x, 1), 12) << x;
  for (int y = 2; y <= 3; ++y) EXPECT_EQ(display_pixel(s.display, 4, y), 12) << y;
  EXPECT_EQ(display_pixel(s.display, 0, 1), 0);
  EXPECT_EQ(display_pixel(s.display, 3, 2), 0);
}
