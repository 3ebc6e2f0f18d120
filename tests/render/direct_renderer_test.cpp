// The direct (wire-frame) renderer on small grids, recorded as primitives:
// which cells it takes and where it stops.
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
