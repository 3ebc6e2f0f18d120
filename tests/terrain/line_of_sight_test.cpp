// Line of sight on hand-made terrain: a cone behind and in front of a
// ridge, grazing lines, a wall one post thick crossed at every angle, an
// eye off the map; and the bilinear surface the lines are tested against.
#include "terrain/line_of_sight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/height_picture.h"

TEST(SurfaceHeight, BilinearBetweenPosts) {
  const HeightField f = height_picture({"20 40", "0 10"});
  const HeightField column = height_picture({"30", "20", "10"});
  struct Case {
    const HeightField* field;
    double column, row, height;
  } cases[] = {
      {&f, 0, 0, 0},     {&f, 1, 0, 10},  {&f, 0, 1, 20},       {&f, 1, 1, 40},
      {&f, 0.5, 0, 5},   {&f, 1, 0.5, 25}, {&f, 0.5, 0.5, 17.5}, {&f, 0.25, 0.75, 19.375},
      {&column, 0, 1.5, 25}, {&column, 0, 2, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    EXPECT_EQ(surface_height(*c.field, c.column, c.row), c.height);
  }
}

namespace {
// 21 x 5 posts of flat ground at 100 m, a ridge across the map at column
// 10, and a cone of radius 2 posts.
HeightField ridge_and_cone(int ridge, int cone_column, int cone_height) {
  return height_formula(21, 5, [=](int c, int r) {
    const double d = std::hypot(c - cone_column, r - 2);
    const int cone = static_cast<int>(cone_height - (cone_height - 100) * d / 2);
    return std::max({100, c == 10 ? ridge : 100, cone});
  });
}
}  // namespace

TEST(LineOfSight, HandMadeTerrain) {
  struct Case {
    const char* name;
    HeightField field;
    SightPoint eye;
    int column, row;  // the post looked at
    bool visible;
  } cases[] = {
      {"a cone behind a taller ridge is hidden", ridge_and_cone(300, 15, 250), {0, 2, 150}, 15, 2, false},
      {"the same cone in front of the ridge is seen", ridge_and_cone(300, 6, 250), {0, 2, 150}, 6, 2, true},
      {"a cone behind the ridge but rising above it is seen", ridge_and_cone(300, 15, 600), {0, 2, 150}, 15, 2,
       true},
      {"the ground behind the ridge is hidden", ridge_and_cone(300, 6, 250), {0, 2, 150}, 14, 4, false},
      {"an eye off the map sees over flat ground", ridge_and_cone(100, 6, 100), {-5, 2, 150}, 20, 0, true},
      {"an eye off the map behind the ridge", ridge_and_cone(300, 6, 250), {25, 2, 150}, 0, 2, false},
      {"an eye below the ground sees nothing beyond it", ridge_and_cone(100, 6, 250), {0, 2, 50}, 3, 2, false},
      {"a post is seen from itself", ridge_and_cone(300, 6, 250), {6, 2, 250}, 6, 2, true},
      {"level line grazing the ridge's top is seen",
       height_formula(9, 5, [](int c, int) { return c == 4 || c == 8 ? 200 : 100; }), {0, 2, 200}, 8, 2, true},
      {"one metre more of ridge hides it",
       height_formula(9, 5, [](int c, int) { return c == 4 ? 201 : c == 8 ? 200 : 100; }), {0, 2, 200}, 8, 2,
       false},
      {"rising line grazing the ridge is seen",
       height_formula(9, 5, [](int c, int) { return c == 4 ? 150 : c == 8 ? 200 : 100; }), {0, 2, 100}, 8, 2,
       true},
      {"rising line one metre under the ridge's top is hidden",
       height_formula(9, 5, [](int c, int) { return c == 4 ? 151 : c == 8 ? 200 : 100; }), {0, 2, 100}, 8, 2,
       false},
      {"an eye not a number sees nothing", ridge_and_cone(100, 6, 250), {NAN, 2, 150}, 3, 2, false},
      {"an eye at infinite height sees nothing defined", ridge_and_cone(100, 6, 250), {0, 2, INFINITY}, 3, 2,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(line_of_sight(c.field, c.eye, post_point(c.field, c.column, c.row)), c.visible);
  }
}

// A wall one post thick is a ridge of the surface two posts wide at its
// foot: a line sampled every half post cannot cross it between samples, at
// any angle.
TEST(LineOfSight, NoLineCrossesAThinWallUnseen) {
  const HeightField f = height_formula(41, 41, [](int c, int) { return c == 20 ? 20 : 0; });
  const SightPoint eye{3.3, 20.6, 10};
  for (int row = 0; row < f.ny; ++row) {
    for (int column = 0; column < f.nx; ++column) {
      SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
      EXPECT_EQ(line_of_sight(f, eye, post_point(f, column, row)), column <= 20);
    }
  }
}

// The samples are at most half a post apart, strictly between the ends,
// and the cut to the map keeps every sample that falls on it.
TEST(SightSamples, HalfAPostApartAndNoneOnTheMapLeftOut) {
  const HeightField f = height_formula(30, 20, [](int, int) { return 0; });
  struct Case {
    SightPoint from, to;
  } cases[] = {
      {{0, 0, 0}, {29, 19, 0}},     {{-40, 7.3, 0}, {12.5, 3, 0}}, {{15, -100, 0}, {15.2, 400, 0}},
      {{-3, -3, 0}, {-3, 50, 0}},   {{31, 5, 0}, {50, 6, 0}},      {{4.25, 6.5, 0}, {4.25, 6.5, 0}},
      {{29, 0, 0}, {0, 19, 0}},     {{-1e6, 10, 0}, {3, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.column) + "," + std::to_string(c.from.row) + " to " +
                 std::to_string(c.to.column) + "," + std::to_string(c.to.row));
    const SightSamples s = sight_samples(f, c.from, c.to);
    ASSERT_TRUE(s.defined);
    EXPECT_LE(std::hypot(s.step_column, s.step_row), 0.5);
    EXPECT_NEAR(s.intervals, std::max(1.0, std::ceil(2 * std::hypot(c.to.column - c.from.column,
                                                                     c.to.row - c.from.row))), 1);
    EXPECT_GE(s.first, 1);
    EXPECT_LE(s.last, static_cast<std::int64_t>(s.intervals) - 1);
    for (std::int64_t k = 1; k < static_cast<std::int64_t>(s.intervals); ++k) {
      double column, row, height;
      sample_at(s, k, column, row, height);
      if (on_map(f, column, row)) {
        EXPECT_TRUE(k >= s.first && k <= s.last) << k;
      }
    }
  }
}
