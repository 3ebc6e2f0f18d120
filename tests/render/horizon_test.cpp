// Horizon clipper: what a segment draws against a given horizon, how it
// raises the horizon and fills the coverage grid, the two flags, and the
// coverage guard.
#include "render/horizon.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/fatal.h"
#include "render/scan_lines.h"
#include "support/scene.h"

namespace {
// Sets horizon[x] = row for x in [from, to].
void raise(HorizonClipper& c, int from, int to, int row) {
  // Rows count downward, so a smaller row is a higher horizon, and what lies at a larger row in
  // that column is hidden.
  for (int x = from; x <= to; ++x) c.horizon[x] = static_cast<i16>(row);
}

struct ClipScene : Scene {
  ClipScene() {
    reset_horizon_and_coverage(s.clipper);
    // Starting from 1 lets a case tell a segment that clears the flag from one that leaves it
    // alone; after the reset alone the two could look the same.
    s.clipper.line_above_screen = 1;
    record();
  }
};
}  // namespace

TEST(HorizonClipper, Segments) {
  struct Case {
    const char* name;
    // An empty function leaves the fresh horizon, row 479 in every column; an empty `after` skips
    // the extra checks.
    std::function<void(HorizonClipper&)> horizon;
    i16 x1, y1, x2, y2;
    const char* drawn;
    i16 off_right, above_screen;
    std::function<void(const HorizonClipper&)> after;
  } cases[] = {
      {"both ends above the top row: the line's flag is kept", nullptr, 10, -5, 20, -1, "", 0, 1, nullptr},
      {"an end behind the eye clears the flag and draws nothing", nullptr, behind_marker_x,
       behind_marker_y, 20, 100, "", 0, 0, nullptr},
      {"wholly right of the screen", nullptr, 640, 100, 700, 200, "", 1, 0, nullptr},
      {"wholly left of the screen", nullptr, -5, 100, -1, 200, "", 0, 0, nullptr},
      {"wholly below the screen", nullptr, 10, 480, 20, 500, "", 0, 0, nullptr},
      {"under a fresh horizon: drawn whole, horizon raised", nullptr, 10, 100, 20, 110,
       "M 10 100 L 20 110", 0, 0,
       [](const HorizonClipper& c) {
         // Column 9 lies just left of the segment and keeps the bottom row. Inside, the slope is
         // 1, so column 15 gets 100 + 5 = 105.
         EXPECT_EQ(c.horizon[9], 479);
         EXPECT_EQ(c.horizon[10], 100);
         EXPECT_EQ(c.horizon[15], 105);
         EXPECT_EQ(c.horizon[20], 110);
       }},
      {"given right to left: drawn from the left end", nullptr, 20, 110, 10, 100, "M 10 100 L 20 110",
       0, 0, nullptr},
      {"on the horizon row is visible", [](HorizonClipper& c) { raise(c, 0, 639, 100); }, 10, 100, 20,
       100, "M 10 100 L 20 100", 0, 0, nullptr},
      {"below the horizon: hidden", [](HorizonClipper& c) { raise(c, 0, 639, 50); }, 10, 100, 20, 100,
       "", 0, 0, [](const HorizonClipper& c) { EXPECT_EQ(c.horizon[15], 50); }},
      {"partly left of the screen: from column 0", nullptr, -10, 100, 10, 120, "M 0 110 L 10 120", 0, 0,
       nullptr},
      // Column 19 lies at row -0.6, which truncates toward zero to row 0.
      {"partly above the top row: from the first column at row 0", nullptr, 10, -10, 30, 10,
       "M 19 0 L 30 10", 0, 0, nullptr},
      {"vertical: cut at the horizon, drawn in the given order",
       [](HorizonClipper& c) { c.horizon[30] = 300; }, 30, 400, 30, 100, "M 30 300 L 30 100", 0, 0,
       [](const HorizonClipper& c) { EXPECT_EQ(c.horizon[30], 100); }},
      {"vertical: cut at the top row", nullptr, 32, -20, 32, 50, "M 32 0 L 32 50", 0, 0,
       [](const HorizonClipper& c) { EXPECT_EQ(c.horizon[32], 0); }},
      {"vertical: upper end on the horizon counts as hidden",
       [](HorizonClipper& c) { c.horizon[32] = 100; }, 32, 100, 32, 200, "", 0, 0, nullptr},
      {"vertical: a single point", nullptr, 32, 100, 32, 100, "", 0, 0, nullptr},
      {"single visible column forward, second piece backward, horizon kept",
       [](HorizonClipper& c) { raise(c, 11, 29, 100); }, 10, 200, 40, 200, "M 40 200 L 30 200", 0, 0,
       [](const HorizonClipper& c) {
         // Column 10 alone is visible before the ridge over 11 to 29, too short for a forward
         // piece. The rest is found from the right end, 40 back to 30, and such a backward piece
         // does not raise the horizon, so column 35 keeps 479.
         EXPECT_EQ(c.horizon[10], 479);
         EXPECT_EQ(c.horizon[35], 479);
       }},
      {"visible only at column 0: hidden columns do not end the run",
       [](HorizonClipper& c) { raise(c, 1, 9, 100); }, 0, 200, 20, 200, "M 0 200 L 20 200", 0, 0,
       [](const HorizonClipper& c) {
         // The run that starts at column 0 goes on across the hidden columns 1 to 9. The horizon
         // is still only ever raised: column 5 keeps its higher row 100, while column 15 moves
         // from 479 up to 200.
         EXPECT_EQ(c.horizon[0], 200);
         EXPECT_EQ(c.horizon[5], 100);
         EXPECT_EQ(c.horizon[15], 200);
       }},
      {"visible, hidden behind a ridge, visible: two pieces",
       [](HorizonClipper& c) { raise(c, 21, 27, 100); }, 10, 200, 30, 200,
       "M 10 200 L 20 200 M 30 200 L 28 200", 0, 0,
       [](const HorizonClipper& c) {
         // The forward piece, 10 to 20, raises the horizon to 200; the backward one, 30 to 28,
         // leaves it at 479. In the next case the first piece ends at 26, only 4 columns before
         // the right end, so no second piece is looked for.
         EXPECT_EQ(c.horizon[20], 200);
         EXPECT_EQ(c.horizon[29], 479);
       }},
      {"the first piece ends less than 5 columns before the right end: one piece",
       [](HorizonClipper& c) { raise(c, 27, 28, 100); }, 10, 200, 30, 200, "M 10 200 L 26 200", 0, 0,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipScene scene;
    HorizonClipper& h = scene.s.clipper;
    if (c.horizon) c.horizon(h);
    // The third value of each end is its distance from the eye. It goes to the coverage grid and
    // has no part in what is drawn here.
    draw_hidden_segment(scene.s.clipper, scene.s.plot, {c.x1, c.y1, 7}, {c.x2, c.y2, 9});
    EXPECT_EQ(scene.drawn(), c.drawn);
    EXPECT_EQ(h.segment_off_right, c.off_right);
    EXPECT_EQ(h.line_above_screen, c.above_screen);
    if (c.after) c.after(h);
  }
}

// The row is the line's height at the column plus 0.4, truncated toward zero. A half therefore
// rounds down: 2 + 0.5 + 0.4 = 2.9 gives 2, while 2 + 0.7 + 0.4 = 3.1 gives 3.
TEST(HorizonClipper, RowRounding) {
  struct Case {
    i16 y0;
    double slope;
    int x;
    i16 row;
  } cases[] = {
      {0, -0.5, 1, 0},  // -0.5 + 0.4 truncates to 0
      {2, 0.5, 1, 2},   // 2.5
      {2, 0.7, 1, 3},   // 2.7
      {10, -1.0, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y0 << " + " << c.slope << " * " << c.x);
    HorizonClipper h;
    h.seg_x0 = 0;
    h.seg_y0 = c.y0;
    h.seg_slope = c.slope;
    EXPECT_EQ(segment_y_at(h, c.x), c.row);
  }
}

// A coverage cell stands for 8 by 8 pixels, sampled at the columns that are multiples of 8. Cell
// column 2 is pixel column 16; a horizon at row 200 there starts the fill at cell row 200 / 8 = 25
// and leaves row 24 at 0. A horizon at row 100 starts it at row 12, as the division truncates.
TEST(HorizonClipper, Coverage) {
  struct Seg {
    i16 x1, y1, d1, x2, y2, d2;
  };
  struct Case {
    const char* name;
    std::vector<Seg> segments;
    int column, row;
    i16 value;
  } cases[] = {
      {"the farther end's distance, below the raised horizon", {{0, 200, 50, 20, 200, 40}}, 2, 25, 50},
      {"down to the bottom row", {{0, 200, 50, 20, 200, 40}}, 2, 59, 50},
      {"above the horizon: uncovered", {{0, 200, 50, 20, 200, 40}}, 2, 24, 0},
      {"equal distances", {{0, 200, 6, 20, 200, 6}}, 0, 30, 6},
      {"signed comparison: a wrapped distance is smaller", {{0, 200, -3, 20, 200, 2}}, 1, 30, 2},
      {"only columns that are multiples of 8 count", {{9, 100, 5, 15, 100, 5}}, 1, 30, 0},
      {"a farther segment fills only the cells it exposes above",
       {{0, 200, 50, 20, 200, 50}, {0, 100, 80, 20, 100, 80}}, 0, 12, 80},
      {"... and leaves the nearer cells as they were",
       {{0, 200, 50, 20, 200, 50}, {0, 100, 80, 20, 100, 80}}, 0, 25, 50},
      {"a distance of 0 counts as uncovered", {{0, 200, 0, 20, 200, 0}, {0, 100, 7, 20, 100, 7}}, 0, 40, 7},
      {"vertical segments mark their column", {{16, 300, 4, 16, 100, 3}}, 2, 12, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipScene scene;
    // The segments share one clipper and their order matters: a later one fills only cells still
    // at 0, so the nearer segment has to come first. With 50 drawn before 80, row 25 keeps 50 and
    // row 12 gets 80.
    for (const Seg& g : c.segments) draw_hidden_segment(scene.s.clipper, scene.s.plot, {g.x1, g.y1, g.d1}, {g.x2, g.y2, g.d2});
    EXPECT_EQ(scene.s.clipper.coverage[c.column][c.row], c.value);
  }
}

TEST(HorizonClipper, HorizonBelowTheGridIsFatal) {
  ClipScene scene;
  // Row 480 is one below the screen: 480 / 8 = 60, one past the last cell row, 59. Column 8 is a
  // multiple of 8 within the marked range 0 to 15, so the bad value is sure to be read.
  scene.s.clipper.horizon[8] = 480;
  try {
    mark_coverage(scene.s.clipper, 0, 15, 1);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& fatal) {
    // The session shows it as "\nerror # 1, press enter to exit".
    EXPECT_EQ(fatal.code, error_coverage_row);
    EXPECT_EQ(fatal.message, "");
  }
}

// Both arrays are dirtied first, the coverage in its very last cell, so that a reset which stops
// short is noticed. The horizon goes to 479, the bottom row, which hides nothing on the screen,
// and the coverage to 0, which counts as uncovered.
TEST(HorizonClipper, Reset) {
  HorizonClipper h;
  h.horizon[3] = 7;
  h.coverage[79][59] = 12;
  reset_horizon_and_coverage(h);
  // ASSERT ends the test at the first wrong entry instead of reporting hundreds of them.
  for (int x = 0; x < 640; ++x) ASSERT_EQ(h.horizon[x], 479) << x;
  for (int col = 0; col < 80; ++col) {
    for (int row = 0; row < 60; ++row) ASSERT_EQ(h.coverage[col][row], 0) << col << "," << row;
  }
}
