// The hidden-line renderer on small grids, recorded as primitives: which
// segments it takes, where it stops, the points behind the eye, and helper
// threads that change nothing.
#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "output/postscript_page.h"
#include "render/direct_renderer.h"
#include "render/hidden_renderer.h"
#include "render/horizon.h"
#include "render/projection.h"
#include "render/scan_lines.h"
#include "render/view_quadrant.h"
#include "support/scene.h"
#include "support/text_count.h"

TEST(HiddenRenderer, SegmentsTaken) {
  struct Case {
    const char* name;
    int nx, ny, skip;
    std::size_t moves;
  } cases[] = {
      // Each drawn piece has one line. The nearest row has 3 segments; each
      // farther row adds 3 along it and 3 across (the cross segment at
      // point 0 is never drawn).
      {"step 1 on 4 x 4 posts", 4, 4, 0, 21},
      {"only the nearest line when the grid is no deeper than the step", 11, 5, 4, 2},
      {"no segment when the step is not smaller than the points", 5, 11, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NorthScene scene(c.nx, c.ny, c.skip);
    draw_hidden_view(scene.drawing());
    const std::string drawn = scene.drawn();
    EXPECT_EQ(drawn.substr(0, 3), "C 7");
    EXPECT_EQ(occurrences(drawn, "L "), c.moves) << drawn;
    EXPECT_EQ(scene.console.output.size(), 80u);
  }
}

TEST(HiddenRenderer, StopsAtTheFirstLineWhollyAboveTheScreen) {
  // Looking north: row 0 on the screen, rows 1 and 2 far above the top, row
  // 3 low again. Row 2 is the first line whose segments all lie above the
  // top row; the drawing stops there, before the slots are shifted.
  Scene scene;
  // The wall stands about 55 degrees above the line of sight: above the
  // frame, but in front of the eye.
  scene.grid(3, 5, [](int, int k) { return k == 1 || k == 2 ? 400 : 0; });
  scene.look(3, -30, 10, 3, 6, 0, 0);
  scene.record();
  draw_hidden_view(scene.drawing());
  EXPECT_EQ(scene.s.clipper.line_above_screen, 1);
  EXPECT_EQ(scene.s.scan.line_y[1][0], 6.0f);  // row 2 in the current slot
  EXPECT_EQ(scene.s.scan.line_y[0][0], 3.0f);  // row 1 in the previous one
}

TEST(HiddenRenderer, PointsBehindTheEyeAreSkipped) {
  // A nearly level eye over the middle of the grid, looking north: the
  // rows south of it lie behind and are marked; the rows ahead are drawn.
  Scene scene;
  scene.grid(5, 9, [](int, int) { return 0; });
  scene.look(6, 12, 1, 6, 24, 0, 0);
  scene.record();
  draw_hidden_view(scene.drawing());
  const std::string drawn = scene.drawn();
  EXPECT_GT(occurrences(drawn, "L "), 0u);
  EXPECT_EQ(drawn.find("12345"), std::string::npos);
  // The nearest row on its own: every point behind, nothing drawn.
  Scene near;
  near.grid(5, 9, [](int, int) { return 0; });
  near.look(6, 12, 1, 6, 24, 0, 0);
  near.record();
  SceneRecords& r = near.s;
  choose_view_quadrant(r.quadrant, r.view, r.map);
  compute_view_basis(r.basis, r.view);
  reset_horizon_and_coverage(r.clipper);
  fill_scan_line(near.drawing(), 0, 8);
  project_points_hidden(r.basis, r.view, r.field_half_width, r.quadrant.scan_point_count,
                        {r.scan.line_x[0], r.scan.line_y[0], r.scan.line_z[0]},
                        {r.scan.line_sx[0], r.scan.line_sy[0], r.scan.line_dist[0]});
  for (int p = 0; p < 5; ++p) {
    EXPECT_EQ(near.s.scan.line_sx[0][p], behind_marker_x) << p;
    EXPECT_EQ(near.s.scan.line_sy[0][p], behind_marker_y) << p;
  }
  // Skip 0: the slot's points are the line's samples.
  draw_first_line(r.clipper, r.plot, LinePoints{r.scan.line_sx[0], r.scan.line_sy[0], r.scan.line_dist[0]},
                  r.quadrant.scan_point_count);
  EXPECT_EQ(near.drawn(), "");
}

TEST(HiddenRenderer, HelperThreadsChangeNoPixelAndNoPage) {
  // Views of a rough 200 x 160 grid with a high wall across rows 120 to 123,
  // drawn with the lines made on the drawing's own thread and with helpers
  // beside it: the pictures, the pages, the coverage and the scan lines left
  // behind are the same.
  struct View {
    const char* name;
    double vx, vy, vz, tx, ty, tz;
    int skip;
    bool stops;  // at the wall's second row, wholly above the screen
  } views[] = {
      {"north, every post", 300, -300, 400, 300, 240, 20, 0, false},
      {"west, every other post", 1000, 250, 500, 300, 230, 20, 1, false},
      {"from inside the grid: the rows behind the eye left out, up to the wall", 300, 240, 120, 300, 300, 20, 0,
       true},
      {"close to the wall", 300, 300, 80, 300, 450, 80, 0, true},
  };
  auto height = [](int i, int k) {
    if (k >= 120 && k <= 123) return 30000;
    return 100 + (i * 37 + k * 53) % 300 + ((i / 20 + k / 16) % 2) * 200;
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    std::vector<std::uint8_t> picture0;
    std::string page0;
    // The slots' points of the drawing without helpers.
    float line_x0[2][max_scan_posts];
    i16 line_dist0[2][max_scan_posts];
    HorizonClipper clipper0;
    for (int helpers : {0, 1, 3}) {
      SCOPED_TRACE(testing::Message() << helpers << " helpers");
      Scene scene;
      scene.grid(200, 160, height);
      scene.look(v.vx, v.vy, v.vz, v.tx, v.ty, v.tz, v.skip);
      DrawingRecords d = scene.drawing();
      d.helper_threads = helpers;
      draw_hidden_view(d);
      const std::vector<std::uint8_t> picture = scene.s.display.pixels;
      scene.record();
      draw_hidden_view(d);
      const std::string page = scene.drawn();
      const ScanLines& scan = scene.s.scan;
      if (helpers == 0) {
        picture0 = picture, page0 = page, clipper0 = scene.s.clipper;
        std::memcpy(line_x0, scan.line_x, sizeof scan.line_x);
        std::memcpy(line_dist0, scan.line_dist, sizeof scan.line_dist);
        EXPECT_GT(std::count(picture.begin(), picture.end(), 7), 1000);
        EXPECT_EQ(scene.s.clipper.line_above_screen, v.stops ? 1 : 0);
        continue;
      }
      EXPECT_EQ(picture, picture0);
      EXPECT_EQ(page, page0);
      const HorizonClipper& c = scene.s.clipper;
      EXPECT_EQ(std::memcmp(c.horizon, clipper0.horizon, sizeof c.horizon), 0);
      EXPECT_EQ(std::memcmp(c.coverage, clipper0.coverage, sizeof c.coverage), 0);
      EXPECT_EQ(std::memcmp(&c.seg_slope, &clipper0.seg_slope, sizeof c.seg_slope), 0);
      EXPECT_EQ(c.seg_x0, clipper0.seg_x0);
      EXPECT_EQ(c.seg_y0, clipper0.seg_y0);
      EXPECT_EQ(c.segment_off_right, clipper0.segment_off_right);
      EXPECT_EQ(c.line_above_screen, clipper0.line_above_screen);
      EXPECT_EQ(std::memcmp(scan.line_x, line_x0, sizeof scan.line_x), 0);
      EXPECT_EQ(std::memcmp(scan.line_dist, line_dist0, sizeof scan.line_dist), 0);
    }
  }
}
