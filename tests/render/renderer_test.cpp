// The two renderers on small grids, recorded as primitives: which cells and
// segments they take, when they stop, and what a view without a direction
// draws.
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

namespace {
// A flat grid of nx x ny posts at height 0 seen from the south, far back and
// high enough for all of it to lie inside the frame.
struct NorthScene : Scene {
  NorthScene(int nx, int ny, int skip) {
    grid(nx, ny, [](int, int) { return 0; });
    const double mid = 1.5 * (nx - 1);
    look(mid, -300, 200, mid, 1.5 * (ny - 1), 0, skip);
    record();
  }
};
}  // namespace

TEST(DirectRenderer, CellFate) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const FramePoint far_left{-100, 100};
  struct Case {
    const char* name;
    FramePoint corners[4];
    CellFate fate;
  } cases[] = {
      {"a corner at (639.3, 100) is inside", {{639.3f, 100}, far_left, far_left, far_left}, CellFate::draw},
      {"a corner at (639.4, 100) is not", {{639.4f, 100}, far_left, far_left, far_left}, CellFate::skip},
      {"a corner at (0, 0) is inside", {{0, 0}, far_left, far_left, far_left}, CellFate::draw},
      {"a corner at sy = -0.5 is not", {{10, -0.5f}, far_left, far_left, far_left}, CellFate::skip},
      // 479.4f lies just below 479.4: inside when compared in double.
      {"a corner at sy = 479.4f is inside", {{10, 479.4f}, far_left, far_left, far_left}, CellFate::draw},
      {"a corner at sy = 479.40002f is not", {{10, 479.40002f}, far_left, far_left, far_left}, CellFate::skip},
      {"all corners at (639.2, 100): drawn", {{639.2f, 100}, {639.2f, 100}, {639.2f, 100}, {639.2f, 100}},
       CellFate::draw},
      {"all corners at (639.2, 500): the end of the line",
       {{639.2f, 500}, {639.2f, 500}, {639.2f, 500}, {639.2f, 500}}, CellFate::end_of_line},
      {"all corners at (639.0, 500): the line goes on",
       {{639.0f, 500}, {639.0f, 500}, {639.0f, 500}, {639.0f, 500}}, CellFate::skip},
      {"corners outside on all sides, edges across the frame",
       {{-10, 240}, {320, -10}, {650, 240}, {320, 490}}, CellFate::skip},
      {"a corner at the eye leaves the cell out", {{100, 100}, {nan, nan}, {110, 100}, {100, 110}},
       CellFate::skip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(classify_cell(c.corners), c.fate);
  }
}

TEST(DirectRenderer, CellsTakeEveryStepthPostAndLine) {
  struct Case {
    const char* name;
    int nx, ny, skip;
    std::size_t cells;
  } cases[] = {
      {"23 posts, step 5: cells end at 5, 10, 15, 20", 23, 23, 4, 16},
      {"step 1", 4, 3, 0, 6},
      {"a grid no deeper than the step: no cell", 7, 5, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NorthScene scene(c.nx, c.ny, c.skip);
    draw_terrain_direct(scene.drawing());
    const std::string drawn = scene.drawn();
    EXPECT_EQ(drawn.substr(0, 3), "C 7");
    EXPECT_EQ(occurrences(drawn, "M "), c.cells);
    EXPECT_EQ(occurrences(drawn, "L "), 4 * c.cells);
    // The heading scale is printed on the console all the same.
    EXPECT_EQ(scene.console.output.size(), 80u);
  }
}

TEST(DirectRenderer, EndsAtTheFirstLineWithoutACellOnceOneWasDrawn) {
  // Looking north over 3 x 7 posts: rows 2 and 3 stand far above the frame,
  // so lines 1 to 3 (rows 5 to 3) draw cells, line 4 (row 2) draws none, and
  // lines 5 and 6, low again, are left out.
  Scene scene;
  scene.grid(3, 7, [](int, int k) { return k == 2 || k == 3 ? 32000 : 0; });
  scene.look(3, -30, 10, 3, 9, 0, 0);
  scene.record();
  draw_terrain_direct(scene.drawing());
  EXPECT_EQ(occurrences(scene.drawn(), "M "), 6u);
}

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
  fill_scan_line(r.scan, r.quadrant, r.map, r.arena, r.view, 0, 8);
  project_points_hidden(r.basis, r.view, r.field_half_width, r.quadrant.scan_point_count, r.scan.line_x[0],
                        r.scan.line_y[0], r.scan.line_z[0], r.scan.line_sx[0], r.scan.line_sy[0],
                        r.scan.line_dist[0]);
  for (int p = 0; p < 5; ++p) {
    EXPECT_EQ(near.s.scan.line_sx[0][p], behind_marker_x) << p;
    EXPECT_EQ(near.s.scan.line_sy[0][p], behind_marker_y) << p;
  }
  // Skip 0: the slot's points are the line's samples.
  draw_first_line(r.clipper, r.plot, LinePoints{r.scan.line_sx[0], r.scan.line_sy[0], r.scan.line_dist[0]},
                  r.quadrant.scan_point_count);
  EXPECT_EQ(near.drawn(), "");
}

TEST(Renderers, ViewsWithoutADirectionDrawNoTerrain) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double vx, vy, vz;
  } cases[] = {
      {"eye on the target", 6, 6, 0},
      {"straight above the target", 6, 6, 100},
      {"straight below the target", 6, 6, -100},
      {"an infinite eye height", 6, -30, inf},
      {"an infinite eye position", -inf, -30, 10},
      {"a NaN eye position", nan, -30, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int mode = 0; mode < 2; ++mode) {
      Scene scene;
      scene.grid(5, 5, [](int i, int k) { return 10 * i + k; });
      scene.look(c.vx, c.vy, c.vz, 6, 6, 0, 0);
      scene.record();
      DrawingRecords d = scene.drawing();
      if (mode == 0) draw_hidden_view(d); else draw_terrain_direct(d);
      EXPECT_EQ(scene.drawn(), "C 7");
      EXPECT_EQ(scene.console.output, std::string(80, ' '));
    }
  }
}

TEST(Renderers, ScreenDrawingShowsThePictureAndPostScriptLeavesItAlone) {
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode == 0 ? "hidden-line" : "direct");
    NorthScene scene(6, 6, 0);
    SceneRecords& s = scene.s;
    DrawingRecords d = scene.drawing();
    s.plot.target = PlotTarget::picture;
    if (mode == 0) draw_hidden_view(d); else draw_terrain_direct(d);
    EXPECT_TRUE(s.display.graphics);
    EXPECT_FALSE(s.display.capture_text);
    const auto lit = std::count_if(s.display.pixels.begin(), s.display.pixels.end(),
                                   [](std::uint8_t p) { return p == 7; });
    EXPECT_GT(lit, 100);
    EXPECT_EQ(scene.psout(), "");

    // A page of the same view: the picture stays as it was.
    const auto before = s.display.pixels;
    scene.record();
    if (mode == 0) draw_hidden_view(d); else draw_terrain_direct(d);
    EXPECT_EQ(s.display.pixels, before);
    EXPECT_FALSE(s.display.capture_text);
    EXPECT_NE(scene.psout(), "");
  }
}

TEST(Renderers, CoverageBelongsToTheHiddenLineDrawing) {
  NorthScene scene(6, 6, 0);
  HorizonClipper& c = scene.s.clipper;
  DrawingRecords d = scene.drawing();
  c.coverage[3][3] = 77;
  draw_terrain_direct(d);  // the trails after "f" test against what "v" left
  EXPECT_EQ(c.coverage[3][3], 77);
  draw_hidden_view(d);     // every hidden-line drawing starts afresh
  EXPECT_EQ(c.coverage[3][3], 0);
  EXPECT_NE(c.coverage[40][59], 0);
}

TEST(Renderers, TextPrintedDuringAScreenDrawingGoesIntoThePicture) {
  // Records, for every piece of console text, whether the display was
  // taking text into the picture at that moment.
  struct CaptureText : TextSink {
    const Display* display = nullptr;
    std::string flags;
    void write(std::string_view) override { flags += display->capture_text ? 'p' : 'c'; }
  } text;
  Scene scene;
  SceneRecords& s = scene.s;
  text.display = &s.display;
  scene.grid(6, 6, [](int, int) { return 0; });
  s.view.view_x = 7.5, s.view.view_y = -300, s.view.view_z = 200;
  s.view.target_x = 7.5, s.view.target_y = 7.5;
  DrawingRecords d{s.map,     s.arena,  s.view,   s.field_half_width, s.quadrant, s.basis,
                   s.scan,    s.clipper, s.trails, s.trails_present, s.plot,  text};

  draw_hidden_view(d);
  draw_terrain_direct(d);
  EXPECT_EQ(text.flags, "pp");  // the two heading scales, in the picture
  EXPECT_FALSE(s.display.capture_text);
  begin_ps_page(s.plot);
  draw_terrain_direct(d);
  end_ps_page(s.plot, text);
  EXPECT_EQ(text.flags, "ppc");  // a page's scale goes to the console only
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
