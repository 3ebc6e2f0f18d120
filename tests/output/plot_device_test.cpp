// Plot device: the PostScript text of move, line and colour, the page
// mapping, the stroke of long paths, the forgotten end point and the stroke
// before a colour; and the same primitives on the picture.
#include "output/plot_device.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/scene.h"

namespace {
// One run of the device: `calls` draws on a recording device and `text` is the whole of psout it
// must leave, compared exactly, so an extra stroke or a dropped move fails the case.
struct Case {
  const char* name;
  std::function<void(PlotDevice&)> calls;
  const char* text;  // psout afterwards
};

// Each case gets a new Scene, so no end point, pending count or text carries over from the case
// before it. `page_mapping` false leaves the scene's own mapping, under which the expected numbers
// equal the pixel numbers.
void check(const Case cases[], std::size_t n, bool page_mapping) {
  for (std::size_t k = 0; k < n; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    Scene scene;
    scene.record();
    if (page_mapping) {
      scene.s.plot.page.offset = 36.0;
      // 612 - 72 = 540 points spread over 479 pixel steps: row 0 lands at 36.00 and row 479 at
      // 576.00. The same scale serves columns, so column 639 lands at 756.38.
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
  // Draws one real segment so that (x, y) becomes the last end point, then overwrites the count.
  // The order matters, because plot_line itself adds to the count.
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
         // A move strokes only when more than 100 segments are pending, so 101 is the first count
         // that writes " n" before the move.
         pending(p, 101, 1, 1);
         plot_move(p, 2, 2);
         EXPECT_EQ(p.page.pending_segments, 0);
       },
       "1.00 1.00 l\n n\n2.00 2.00 m\n"},
      {"a move to the last end point writes nothing, however much is pending",
       [&](PlotDevice& p) {
         pending(p, 150, 4, 7);
         // The comparison with the last end point comes before the count is looked at, so even 150
         // pending segments are neither stroked nor reset.
         plot_move(p, 4, 7);
         EXPECT_EQ(p.page.pending_segments, 150);
       },
       "7.00 4.00 l\n"},
      {"a forgotten end point: the move to it is written",
       [](PlotDevice& p) {
         plot_move(p, 1, 2);
         plot_line(p, 3, 4);
         // Without this call the next move, to the point where the line ended, would be dropped as
         // in the case above.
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
  // The points repeat every six steps and no two neighbours are equal. Lines only count up; the
  // stroke waits for a move, since breaking a path here would split the polyline.
  for (int k = 1; k <= 150; ++k) plot_line(p, static_cast<i16>(k % 2), static_cast<i16>(k % 3));
  EXPECT_EQ(p.page.pending_segments, 150);
  EXPECT_EQ(scene.psout().find(" n"), std::string::npos);
  plot_move(p, 9, 9);
  // The last line ended at (0, 0), so this move goes to a new point and strokes. The 15 characters
  // are " n\n" (3) and the move (12).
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
         // One pending segment is enough for a colour to stroke, unlike a move. The stroke ends
         // the current path, so the end point is forgotten too and the move to (5, 0) below is
         // written; otherwise the next line would have no current point.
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
         // Index 1 writes nothing, so the end point stays known, the next move is skipped and the
         // one segment stays pending.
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
  // No record() here, so the same calls light pixels and psout stays empty.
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

TEST(PlotDevice, LabelsAndPixelsOnThePage) {
  const Case cases[] = {
      {"a label: its cross, Courier a cell wide, the text escaped, kept apart by gsave",
       [](PlotDevice& p) { plot_label(p, 10, 20, 2, 18, 14, 12, "a(b)\\c\x01"); },
       "gsave 0 0 0 c newpath 20.00 8.00 m 20.00 12.00 l 18.00 10.00 m 22.00 10.00 l stroke "
       "/Courier findfont 13.33 scalefont setfont 24.00 14.00 m 90 rotate (a\\(b\\)\\\\c\\001) show grestore\n"},
      {"a label on a leader: the cross's upright runs on up to the leader's top",
       [](PlotDevice& p) { plot_label(p, 10, 20, 2, 5, 14, -11, "ab"); },
       "gsave 0 0 0 c newpath 20.00 8.00 m 20.00 12.00 l 5.00 10.00 m 22.00 10.00 l stroke "
       "/Courier findfont 13.33 scalefont setfont 1.00 14.00 m 90 rotate (ab) show grestore\n"},
  };
  check(cases, std::size(cases), false);

  Scene scene;
  scene.record();
  const std::uint8_t pixels[] = {1, 2, 3, 4, 5, 15};
  // The axes are swapped before the translate, so 2.5 3.5 is point (3, 4) less half a pixel. Each
  // pixel takes one hex digit, and a row of three gets a 0 to fill its last byte: 1, 2, 3 becomes
  // 1230.
  plot_pixels(scene.s.plot, 3, 4, 3, 2, pixels);
  const std::string page = scene.psout();
  // Each pixel the square around its point; rows of whole bytes.
  EXPECT_EQ(page.rfind("gsave [0 1.000000 1.000000 0 0.000000 0.000000] concat 2.5 3.5 translate\n"
                       "[/Indexed /DeviceRGB 15 <0000000000aa00aa00",
                       0),
            0u)
      << page;
  EXPECT_NE(page.find("/Width 3 /Height 2 /BitsPerComponent 4"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 27), "image\n1230\n45f0\n>\ngrestore\n");
}

TEST(PlotDevice, LabelsAndPixelsOnThePicture) {
  Scene scene;
  Display& d = scene.s.display;
  display_graphics_mode(d);
  plot_colour(scene.s.plot, 9);
  const std::uint8_t pixels[] = {1, 2, 3, 4, 5, 6};
  // Columns 638 to 640 are asked for, and 640 is outside. Pixel (639, 479) is the second of the
  // second row, hence 5.
  plot_pixels(scene.s.plot, 638, 478, 3, 2, pixels);  // cut at the picture's corner
  EXPECT_EQ(display_pixel(d, 638, 478), 1);
  EXPECT_EQ(display_pixel(d, 639, 479), 5);
  // The cross reaches two pixels each way from (100, 100), in colour 15 whatever the current
  // colour is.
  plot_label(scene.s.plot, 100, 100, 2, 98, 104, 92, "I");
  for (int k = -2; k <= 2; ++k) {
    EXPECT_EQ(display_pixel(d, 100 + k, 100), 15);
    EXPECT_EQ(display_pixel(d, 100, 100 + k), 15);
  }
  EXPECT_EQ(display_pixel(d, 103, 103), 0);
  EXPECT_EQ(display_pixel(d, 100, 97), 0);
  // On a leader up to row 40, and one running off the top of the picture.
  plot_label(scene.s.plot, 300, 100, 2, 40, 296, 25, "I");
  for (int y = 40; y <= 102; ++y) EXPECT_EQ(display_pixel(d, 300, y), 15) << y;
  EXPECT_EQ(display_pixel(d, 300, 39), 0);
  EXPECT_EQ(display_pixel(d, 299, 60), 0);
  // The upright is clipped to rows 0 to 12, the last being 10 + 2.
  plot_label(scene.s.plot, 400, 10, 2, -30000, 396, -20, "I");
  for (int y = 0; y <= 12; ++y) EXPECT_EQ(display_pixel(d, 400, y), 15) << y;
  // Counts lit pixels in the 8 x 16 character cell at (104, 92). The cross ends at column 102, so
  // only the glyph can add to the count, and its exact shape is left open.
  int lit = 0;
  for (int y = 92; y < 108; ++y)
    for (int x = 104; x < 112; ++x) lit += display_pixel(d, x, y) == 15;
  EXPECT_GT(lit, 8);  // the glyph of "I"
  EXPECT_EQ(d.colour, 9);  // the current colour is kept
  EXPECT_EQ(d.text, "");   // not console text
}
