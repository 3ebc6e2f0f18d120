// The ray sweep against the line of sight, post by post: rough, ridged,
// walled and terraced grids and the bundled example, from eyes high and
// low, on and off the map, with and without the curvature; the sea horizon;
// eyes that cannot be swept.
#include "view/visibility_sweep.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/example_session.h"
#include "support/height_picture.h"
#include "terrain/earth_curvature.h"

namespace {
struct Agreement {
  long posts = 0;
  long differing = 0;
  long seen = 0;  // by the sweep
  double share() const { return posts == 0 ? 1 : 1 - static_cast<double>(differing) / static_cast<double>(posts); }
};

Agreement agreement(const HeightField& f, const SightPoint& eye, double curvature = 0) {
  VisibilityRaster raster;
  compute_visibility_sweep(f, eye, raster, curvature);
  EXPECT_EQ(raster.nx, f.nx);
  EXPECT_EQ(raster.ny, f.ny);
  Agreement a;
  for (int row = 0; row < f.ny; ++row) {
    for (int column = 0; column < f.nx; ++column) {
      const bool swept = raster.visible[static_cast<std::size_t>(post_index(f, column, row))] == 1;
      a.posts += 1;
      a.seen += swept;
      a.differing += swept != line_of_sight(f, eye, post_point(f, column, row), curvature);
    }
  }
  return a;
}
}  // namespace

TEST(VisibilitySweep, AgreesWithTheLineOfSightAlmostEverywhere) {
  const HeightField rough_field = rough_ground(230, 210, 7), ridged_field = ridged_ground(250, 190);
  const HeightField walled_field = walled_ground(200, 200);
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
      {"ridged, eye off the map to the north-west, low", ridged_field, {-12.5, 201, 300}},
      {"ridged, eye on the east edge", ridged_field, {249, 45, 1000}},
      {"ridged, eye in the middle", ridged_field, {125.5, 95.5, 700}},
      {"walls, eye between them", walled_field, {11.5, 15.5, 30}},
      {"walls, eye grazing their tops", walled_field, {46, 62, 60}},
      {"rough, curved, eye low inside", rough_field, {40.3, 61.7, 420}, 1e-4},
      {"ridged, curved, eye off the map to the south", ridged_field, {75, -30, 950}, 3e-5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Agreement a = agreement(c.field, c.eye, c.curvature);
    EXPECT_GE(a.share(), 0.995) << a.differing << " of " << a.posts;
  }
}

TEST(VisibilitySweep, BundledExampleFromSeveralEyes) {
  const ExampleSession e(RIDGEVIEW_SOURCE_DIR, false);
  HeightField f;
  fill_height_field(f, e.s.map, e.s.arena);
  const SightPoint first = eye_point(e.s.map, e.s.view);
  struct Case {
    const char* name;
    SightPoint eye;
    double curvature;
  } cases[] = {
      {"the first eye", first, 0},
      {"the first eye, curved", first, curvature_coefficient(0.13)},
      {"standing in the north-east", {310.25, 320.5, post_height(f, 310, 320) + 2.0}, 0},
      {"standing in the north-east, curved", {310.25, 320.5, post_height(f, 310, 320) + 2.0}, curvature_coefficient(0.13)},
      {"standing in the west", {40, 200, post_height(f, 40, 200) + 10.0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Agreement a = agreement(f, c.eye, c.curvature);
    EXPECT_GE(a.share(), 0.995) << a.differing << " of " << a.posts;
    EXPECT_GT(a.seen, 0);
  }
}

// A flat sea-level map round an eye h metres up: with the curvature on, a
// post is seen up to where d^2 (1 - k) / (2R) = h and hidden beyond; with
// it off, every post is seen.
TEST(VisibilitySweep, FlatSeaHidesWhatLiesBeyondTheHorizon) {
  const HeightField sea = height_formula(401, 401, [](int, int) { return 0; });
  const SightPoint eye{200.5, 199.75, 2};
  for (double k : {0.0, 0.13, 1.0}) {
    SCOPED_TRACE(k);
    const double coefficient = curvature_coefficient(k);
    VisibilityRaster raster;
    compute_visibility_sweep(sea, eye, raster, coefficient);
    int hidden = 0;
    for (int row = 0; row < sea.ny; ++row) {
      for (int column = 0; column < sea.nx; ++column) {
        const double drop = curvature_drop(coefficient, 30 * std::hypot(column - eye.column, row - eye.row));
        const bool visible = raster.visible[static_cast<std::size_t>(post_index(sea, column, row))] == 1;
        if (drop < eye.height * 0.99) {
          ASSERT_TRUE(visible) << column << "," << row;
        } else if (drop > eye.height * 1.01) {
          ASSERT_FALSE(visible) << column << "," << row;
        }
        hidden += !visible;
      }
    }
    EXPECT_EQ(hidden > 0, k < 1);
  }
}

// Eyes the rays cannot start from: not finite (nothing is seen, as
// line_of_sight says), very far off the map (the exact answer), exactly on
// a post (that post is seen: its line has no samples); and an empty map.
TEST(VisibilitySweep, EyesOutsideTheSweep) {
  const HeightField field = ridged_ground(250, 190);
  struct Case {
    const char* name;
    SightPoint eye;
  } cases[] = {
      {"not a number", {NAN, 10, 500}},
      {"infinitely high", {10.5, 10, INFINITY}},
      {"far away", {-2e6, 3e6, 1e5}},
      {"on a post at ground level", {100, 50, 1.0 * post_height(field, 100, 50)}},
      {"on a post under the ground", {30, 20, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VisibilityRaster swept, exact;
    compute_visibility_sweep(field, c.eye, swept);
    compute_visibility(field, c.eye, exact);
    EXPECT_EQ(swept.nx, exact.nx);
    EXPECT_EQ(swept.ny, exact.ny);
    long differing = 0;
    for (std::size_t k = 0; k < exact.visible.size(); ++k) differing += swept.visible[k] != exact.visible[k];
    EXPECT_LE(differing, 0.005 * static_cast<double>(exact.visible.size()));
    const bool finite = std::isfinite(c.eye.column) && std::isfinite(c.eye.height);
    if (!finite) {
      EXPECT_EQ(differing, 0);
    } else if (on_map(field, c.eye.column, c.eye.row) && std::round(c.eye.column) == c.eye.column &&
               std::round(c.eye.row) == c.eye.row) {
      EXPECT_EQ(swept.visible[static_cast<std::size_t>(
                    post_index(field, static_cast<int>(c.eye.column), static_cast<int>(c.eye.row)))],
                1);
    }
  }
  VisibilityRaster empty;
  compute_visibility_sweep(HeightField{}, {0, 0, 100}, empty);
  EXPECT_EQ(empty.nx, 0);
  EXPECT_TRUE(empty.visible.empty());
}

// Maps one post wide or long, and a single post: the quarters whose axis
// runs across them have one column or none.
TEST(VisibilitySweep, ThinMapsAsTheLineOfSight) {
  const HeightField row = height_formula(40, 1, [](int c, int) { return c % 7 == 3 ? 90 : 10 * c % 50; });
  const HeightField column = height_formula(1, 40, [](int, int r) { return r % 5 == 2 ? 80 : 20; });
  const HeightField post = height_formula(1, 1, [](int, int) { return 5; });
  struct Case {
    const char* name;
    const HeightField& field;
    SightPoint eye;
  } cases[] = {
      {"a row, eye on it", row, {12.5, 0, 60}},
      {"a row, eye beside it", row, {-3, 4.5, 40}},
      {"a column, eye on it", column, {0, 20.25, 50}},
      {"a column, eye off its end", column, {0, 45, 85}},
      {"one post, eye on it", post, {0, 0, 5}},
      {"one post, eye beside it", post, {3.5, -2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(agreement(c.field, c.eye).differing, 0);
  }
}
