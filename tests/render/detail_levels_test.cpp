// Level of detail: the highest post around a sample against a plain search,
// and the plan of drawn lines: the base stride near the eye and on a map
// drawn without levels, coarser strides far off, a cost that hardly grows
// with the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "render/detail_levels.h"
#include "render/view_quadrant.h"
#include "support/large_map_fixture.h"
#include "terrain/large_grid.h"
#include "terrain/large_map.h"
#include "terrain/terrain_grid.h"
#include "view/view_geometry.h"

namespace {
struct NullSink : TextSink {
  void write(std::string_view) override {}
};

// A large map held in memory as if mapped: the fixture's bytes and the
// header read from them.
struct MemoryMap {
  std::string bytes;
  LargeMap large;
  MapHeader header;
  explicit MemoryMap(const LargeMapFixture& fixture) : bytes(fixture.bytes()) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(read_large_map_header(data, bytes.size(), bytes.size(), "map", large.header), "");
    large.posts = data + large.header.header_bytes;
    NullSink quiet;
    load_large_map(header, large, "map", quiet);
  }
};

std::int16_t rough(std::uint32_t i, std::uint32_t k) {
  return static_cast<std::int16_t>(((i * 7919u + k * 104729u) ^ (i * k)) % 3000);
}
}  // namespace

TEST(DetailLevels, TheHighestAroundIsNeverBelowAnyPostOfTheWindow) {
  const MemoryMap map(large_map_of(77, 50, rough));
  FarArena arena;
  DetailLevels levels;
  build_detail_levels(levels, map.header, arena);
  std::mt19937 random(7);
  for (int trial = 0; trial < 4000; ++trial) {
    int column = static_cast<int>(random() % 77), row = static_cast<int>(random() % 50);
    const int radius = static_cast<int>(random() % 40);
    // Half of them on the grid of the radius, as the drawing's samples lie.
    if (trial % 2 == 0 && radius > 0) column -= column % radius, row -= row % radius;
    SCOPED_TRACE(testing::Message() << column << " " << row << " radius " << radius);
    // The window from radius before to just short of radius after.
    i16 highest = -32768;
    for (int i = std::max(column - radius, 0); i <= std::min(column + radius - 1, 76); ++i)
      for (int k = std::max(row - radius, 0); k <= std::min(row + radius - 1, 49); ++k)
        highest = std::max(highest, grid_get(arena, map.header, static_cast<i16>(i), static_cast<i16>(k)));
    const i16 got = highest_around(levels, map.header, arena, column, row, radius);
    EXPECT_GE(got, highest);
    // Never more than the posts within twice the radius give.
    i16 wider = -32768;
    for (int i = std::max(column - 2 * radius - 1, 0); i <= std::min(column + 2 * radius + 1, 76); ++i)
      for (int k = std::max(row - 2 * radius - 1, 0); k <= std::min(row + 2 * radius + 1, 49); ++k)
        wider = std::max(wider, grid_get(arena, map.header, static_cast<i16>(i), static_cast<i16>(k)));
    EXPECT_LE(got, wider);
  }
}

TEST(DetailLevels, StridesGrowWithDistanceAndTheCostHardlyWithTheMap) {
  struct Case {
    const char* name;
    int posts;         // a side
    bool with_levels;
    int step;
    long most_points;  // sampled points of the whole drawing at most
    PlanOrder order = PlanOrder::nearest_first;
    double east = 0;   // the sight's eastward share per post northward
  };
  // The budget of a drawing with levels: a few squares of the posts within
  // detail_near_posts, at the stride, whatever the map's size.
  auto near_squares = [](long squares, int step) {
    const long near = detail_near_posts / step;
    return squares * near * near;
  };
  const Case cases[] = {
      {"400 posts, levels off: every line", 400, false, 1, 400L * 400},
      {"400 posts from inside", 400, true, 1, near_squares(1, 1)},
      {"3,601 posts at the base stride", 3601, true, 1, near_squares(2, 1)},
      {"16,384 posts at the base stride", 16384, true, 1, near_squares(3, 1)},
      {"3,601 posts at stride 5", 3601, true, 5, near_squares(2, 5)},
      {"wire frame, 399 posts at stride 5, levels off", 399, false, 5, 80L * 80, PlanOrder::farthest_first},
      {"wire frame, 3,601 posts at the base stride", 3601, true, 1, near_squares(2, 1), PlanOrder::farthest_first},
      {"wire frame, 16,384 posts at stride 3", 16384, true, 3, near_squares(3, 3), PlanOrder::farthest_first},
      // Along the diagonal a line is farther off than its offset: no more
      // than looking north.
      {"3,601 posts looking north-east", 3601, true, 1, near_squares(2, 1), PlanOrder::nearest_first, 0.99},
      {"wire frame, 16,384 posts looking north-east", 16384, true, 3, near_squares(3, 3), PlanOrder::farthest_first,
       0.99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapHeader m;
    m.nx = m.ny = static_cast<i16>(c.posts);
    m.area_x_max = m.area_y_max = 3.0 * (c.posts - 1);
    ViewQuadrant q;
    q.view_quadrant = 2;  // north: lines are rows, the far edge's row first in index 0
    q.scan_line_count = q.scan_point_count = m.ny;
    ViewGeometry v;
    v.step = static_cast<i16>(c.step);
    // 10 posts in from the south edge in the middle, looking north (or north-east).
    v.view_x = 1.5 * (c.posts - 1), v.view_y = 30, v.target_y = 3.0 * (c.posts - 1);
    v.target_x = v.view_x + c.east * (v.target_y - v.view_y);
    const double sight_per_line = std::hypot(1.0, c.east);  // posts along the sight per line
    const std::vector<DrawnLine> plan = plan_drawn_lines(q, m, v, 0.3f, c.with_levels, c.order);
    ASSERT_FALSE(plan.empty());
    const bool nearest_first = c.order == PlanOrder::nearest_first;
    long points = 0;
    int line_before = nearest_first ? m.ny : -1;
    for (const DrawnLine& l : plan) {
      points += l.samples;
      // Lines counted in steps from the edge the drawing starts at.
      EXPECT_EQ((nearest_first ? m.ny - 1 - l.line : l.line) % c.step, 0) << l.line;
      EXPECT_TRUE(nearest_first ? l.line < line_before : l.line > line_before) << l.line;
      line_before = l.line;
      // 2. The base stride within detail_near_posts of the eye along the
      // sight, never a stride coarser than the distance asks for.
      const int offset = std::abs(l.line - (m.ny - 1 - 10));
      const double distance = offset * sight_per_line;
      if (!c.with_levels || distance < detail_near_posts) {
        EXPECT_EQ(l.stride, c.step) << l.line;
      }
      EXPECT_LE(l.stride, std::max(c.step, static_cast<int>(c.step * 2 * distance / detail_near_posts))) << l.line;
      EXPECT_EQ(l.first % l.stride, 0);
      // Ahead of the eye, the line of sight's own post and the screen's
      // edges at this distance (0.3 of it either side) are among the posts
      // taken, where they are on the map.
      if (l.line > c.posts - 1 - 10) continue;
      const int middle = (c.posts - 1) / 2 + static_cast<int>(c.east * offset);
      const int edge = static_cast<int>(0.3 * offset) + 1;
      if (middle - edge >= c.posts) continue;
      EXPECT_LE(l.first, std::max(middle - edge, 0)) << l.line;
      EXPECT_GE(l.first + (l.samples - 1) * l.stride, std::min(middle + edge, c.posts - 1 - l.stride)) << l.line;
    }
    // From the near edge, behind the eye, or from the far edge.
    EXPECT_EQ(plan.front().line, nearest_first ? c.posts - 1 : 0);
    EXPECT_LE(points, c.most_points);
  }
}
