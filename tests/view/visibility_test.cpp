// Whole-map visibility against the line of sight, post by post, on rough,
// ridged and walled terrain and on the bundled example, from eyes high and
// low, on and off the map; and the eye of the view in posts and metres.
#include "view/visibility.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/example_session.h"
#include "support/height_picture.h"
#include "terrain/earth_curvature.h"

namespace {
// Every post where the fast answer differs from line_of_sight, as
// "column,row" (at most ten).
std::string disagreements(const HeightField& f, const SightPoint& eye, double curvature = 0) {
  VisibilityRaster raster;
  compute_visibility(f, eye, raster, curvature);
  EXPECT_EQ(raster.nx, f.nx);
  EXPECT_EQ(raster.ny, f.ny);
  std::string out;
  int count = 0;
  for (int row = 0; row < f.ny; ++row) {
    for (int column = 0; column < f.nx; ++column) {
      const bool seen = line_of_sight(f, eye, post_point(f, column, row), curvature);
      if (raster.visible[static_cast<std::size_t>(post_index(f, column, row))] != (seen ? 1 : 0) && count++ < 10)
        out += std::to_string(column) + "," + std::to_string(row) + " ";
    }
  }
  return out;
}

// A terrace at 100 m, one metre above the ground beyond it: from an eye on
// the terrace every line to the ground below is blocked by less than a metre.
HeightField terrace() {
  return height_formula(100, 30, [](int c, int) { return c < 40 ? 100 : 99; });
}
}  // namespace

TEST(ComputeVisibility, AgreesWithTheLineOfSightAtEveryPost) {
  const HeightField rough_field = rough_ground(130, 110, 7), ridged_field = ridged_ground(150, 90);
  const HeightField walled_field = walled_ground(100, 100);
  const HeightField terrace_field = terrace();
  struct Case {
    const char* name;
    const HeightField& field;
    SightPoint eye;
    double curvature = 0;  // a drop far beyond the Earth's, so that it matters on these small maps
  } cases[] = {
      {"rough, eye low inside", rough_field, {40.3, 61.7, 420}},
      {"rough, eye above every post", rough_field, {64.5, 12.25, 2000}},
      {"rough, eye on a post at ground level", rough_field, {20, 30, 1.0 * post_height(rough_field, 20, 30)}},
      {"rough, eye under the ground", rough_field, {70, 70, 0}},
      {"ridged, eye off the map to the south", ridged_field, {75, -30, 950}},
      {"ridged, eye off the map to the north-west, low", ridged_field, {-12.5, 101, 300}},
      {"ridged, eye on the east edge", ridged_field, {149, 45, 1000}},
      {"ridged, eye far away", ridged_field, {-2e6, 3e6, 1e5}},
      {"walls, eye between them", walled_field, {11.5, 15.5, 30}},
      {"walls, eye grazing their tops", walled_field, {46, 62, 60}},
      {"terrace, eye on the ground", terrace_field, {0, 15, 100}},
      {"rough, curved, eye low inside", rough_field, {40.3, 61.7, 420}, 1e-4},
      {"ridged, curved, eye off the map to the south", ridged_field, {75, -30, 950}, 3e-5},
      {"terrace, curved, eye on the ground", terrace_field, {0, 15, 100}, 1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(disagreements(c.field, c.eye, c.curvature), "");
  }
}

// A flat sea-level map round an eye h metres up: with the curvature on, a
// post at distance d is seen up to where d^2 (1 - k) / (2R) = h and hidden
// beyond, within the half post before it that the last sample lies; with
// it off, every post is seen.
TEST(ComputeVisibility, FlatSeaHidesWhatLiesBeyondTheHorizon) {
  const HeightField sea = height_formula(401, 401, [](int, int) { return 0; });
  const SightPoint eye{200, 200, 2};
  struct Case {
    double k;
  } cases[] = {{0}, {0.13}, {0.5}, {1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    const double coefficient = curvature_coefficient(c.k);
    VisibilityRaster raster;
    compute_visibility(sea, eye, raster, coefficient);
    int seen = 0, hidden = 0;
    for (int row = 0; row < sea.ny; ++row) {
      for (int column = 0; column < sea.nx; ++column) {
        const double d = 30 * std::hypot(column - eye.column, row - eye.row);
        const double drop = curvature_drop(coefficient, d);
        const bool visible = raster.visible[static_cast<std::size_t>(post_index(sea, column, row))] == 1;
        if (drop < eye.height * 0.99) {
          ASSERT_TRUE(visible) << column << "," << row;
          ++seen;
        } else if (drop > eye.height * 1.01) {
          ASSERT_FALSE(visible) << column << "," << row;
          ++hidden;
        }
        if ((column + row) % 97 == 0) {
          ASSERT_EQ(line_of_sight(sea, eye, post_point(sea, column, row), coefficient), visible) << column << "," << row;
        }
      }
    }
    EXPECT_GT(seen, 0);
    EXPECT_EQ(hidden > 0, c.k < 1);
  }
}

TEST(ComputeVisibility, BundledExampleFromTheFirstEye) {
  const ExampleSession e(RIDGEVIEW_SOURCE_DIR, false);
  ASSERT_EQ(e.s.map.nx, 400);
  HeightField f;
  fill_height_field(f, e.s.map, e.s.arena);
  const SightPoint eye = eye_point(e.s.map, e.s.view);
  EXPECT_EQ(disagreements(f, eye), "");
  // Not a degenerate answer: a good part is seen, a good part hidden.
  VisibilityRaster raster;
  compute_visibility(f, eye, raster);
  const long seen = std::count(raster.visible.begin(), raster.visible.end(), 1);
  EXPECT_GT(seen, 160000 / 20);
  EXPECT_LT(seen, 160000 / 2);
}

TEST(ComputeVisibility, EmptyMap) {
  VisibilityRaster raster;
  compute_visibility(HeightField{}, {0, 0, 100}, raster);
  EXPECT_EQ(raster.nx, 0);
  EXPECT_TRUE(raster.visible.empty());
}

TEST(EyePoint, GridPlaneToPostsAndMetres) {
  MapHeader m;
  m.x_first = 743490;
  m.y_first = 4051470;
  m.x_origin = 743490 - 600;
  m.y_origin = 4051470 + 300;
  ViewGeometry v;
  v.view_x = 60 + 4.5;  // 45 m east of the first column: 1.5 posts
  v.view_y = -30 + 9;   // 90 m north of the first row: 3 posts
  v.view_z = 58.6;      // 586 m
  const SightPoint eye = eye_point(m, v);
  EXPECT_DOUBLE_EQ(eye.column, 1.5);
  EXPECT_DOUBLE_EQ(eye.row, 3);
  EXPECT_DOUBLE_EQ(eye.height, 586);
}
