// View quadrant and grid traversal: which lines are scan lines, the order of
// their posts, the stored heights and distances, and the impossible quadrant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/fatal.h"
#include "render/scan_lines.h"
#include "render/view_quadrant.h"
#include "terrain/terrain_grid.h"
#include "support/scene.h"
#include "terrain/earth_curvature.h"

TEST(ViewQuadrant, Directions) {
  struct Case {
    const char* name;
    double vx, vy, tx, ty;
    i16 quadrant, lines, points;  // on a 7 x 4 grid
  } cases[] = {
      {"same place: x-dominant, east", 5, 5, 5, 5, 3, 7, 4},
      {"diagonal, eye east of the target: west", 10, 0, 0, 10, 1, 7, 4},
      {"diagonal, eye west of the target: east", 0, 0, 10, 10, 3, 7, 4},
      {"eye due south: north", 5, 0, 5, 10, 2, 4, 7},
      {"eye due north: south", 5, 10, 5, 0, 4, 4, 7},
      {"eye due west: east", 0, 5, 10, 5, 3, 7, 4},
      {"eye due east: west", 10, 5, 0, 5, 1, 7, 4},
      // 1 + 1e-9 and 1 are the same float: a tie, x-dominant.
      {"offsets equal as floats", 0, 0, 1 + 1e-9, 1, 3, 7, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapHeader map;
    map.nx = 7;
    map.ny = 4;
    ViewGeometry v;
    v.view_x = c.vx, v.view_y = c.vy, v.target_x = c.tx, v.target_y = c.ty;
    ViewQuadrant q;
    choose_view_quadrant(q, v, map);
    EXPECT_EQ(q.view_quadrant, c.quadrant);
    EXPECT_EQ(q.scan_line_count, c.lines);
    EXPECT_EQ(q.scan_point_count, c.points);
  }
}

namespace {
// Post (i, k) of a 4 x 3 grid has height 100 i + 10 k map units, so a
// point's z names its post.
struct TraversalScene : Scene {
  TraversalScene() {
    grid(4, 3, [](int i, int k) { return 100 * i + 10 * k; });
  }
  // The posts of one filled line as "i,k" pairs read back from x and y.
  std::string posts(int quadrant, int line) {
    s.quadrant.view_quadrant = static_cast<i16>(quadrant);
    s.quadrant.scan_point_count = quadrant % 2 == 1 ? s.map.ny : s.map.nx;
    fill_scan_line(drawing(), 1, static_cast<i16>(line));
    std::string out;
    for (int p = 0; p < s.quadrant.scan_point_count; ++p) {
      const int i = static_cast<int>(s.scan.line_x[1][p] / 3), k = static_cast<int>(s.scan.line_y[1][p] / 3);
      EXPECT_FLOAT_EQ(s.scan.line_z[1][p], static_cast<float>((100 * i + 10 * k) / 10.0));
      out += (out.empty() ? "" : " ") + std::to_string(i) + "," + std::to_string(k);
    }
    return out;
  }
};
}  // namespace

TEST(FillScanLine, OrderOfPosts) {
  struct Case {
    int quadrant, line;
    const char* posts;
  } cases[] = {
      {1, 0, "0,0 0,1 0,2"},         // west: column 0, rows upward (the right hand is north)
      {1, 3, "3,0 3,1 3,2"},
      {2, 0, "0,2 1,2 2,2 3,2"},     // north: the top row, columns eastward
      {3, 0, "3,2 3,1 3,0"},         // east: the last column, rows downward
      {3, 3, "0,2 0,1 0,0"},
      {4, 0, "3,0 2,0 1,0 0,0"},     // south: row 0, columns westward
      {4, 2, "3,2 2,2 1,2 0,2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quadrant " << c.quadrant << " line " << c.line);
    TraversalScene scene;
    scene.look(-20, -20, 0, 0, 0, 0, 0);
    EXPECT_EQ(scene.posts(c.quadrant, c.line), c.posts);
  }
}

TEST(FillScanLine, HeightsDistancesAndUntouchedPoints) {
  Scene scene;
  SceneRecords& s = scene.s;
  scene.grid(3, 2, [](int i, int k) { return i == 1 && k == 0 ? -70 : (i == 2 ? 1234 : 0); });
  s.map.x_origin = -40;  // column 0 at internal x 4, as the loader sets it
  s.map.area_x_min = 4;
  auto fill = [&scene](i16 slot, i16 line) { fill_scan_line(scene.drawing(), slot, line); };
  scene.look(4, 0, 0, 10, 0, 0, 0);
  s.quadrant.view_quadrant = 2;
  s.quadrant.scan_point_count = 3;
  s.scan.line_x[0][3] = 99.0f;
  fill(0, 1);  // row 0: columns 0, 1, 2
  EXPECT_FLOAT_EQ(s.scan.line_x[0][0], 4.0f);
  EXPECT_FLOAT_EQ(s.scan.line_z[0][1], -7.0f);       // a negative post
  EXPECT_EQ(s.scan.line_z[0][2], static_cast<float>(123.4));
  EXPECT_EQ(s.scan.line_dist[0][0], 0);               // the eye stands on this post
  EXPECT_EQ(s.scan.line_dist[0][2], 123);             // sqrt(36 + 123.4^2) = 123.55
  EXPECT_EQ(s.scan.line_x[0][3], 99.0f);              // beyond the points: left alone

  // 40000.7 units away keeps only the low 16 bits: 40000 - 65536.
  scene.look(4 - 40000.7, 0, 0, 10, 0, 0, 0);
  fill(0, 1);
  EXPECT_EQ(s.scan.line_dist[0][0], -25536);
}

// With the Earth's curvature on, each post is lowered by its drop from the
// eye, d^2 (1 - k) / (2R) with d the horizontal distance in metres; with it
// off, the float is the post's own, as before.
TEST(FillScanLine, HeightsLoweredForTheEarthsCurvature) {
  Scene scene;
  SceneRecords& s = scene.s;
  scene.grid(400, 1, [](int, int) { return 500; });
  s.quadrant.view_quadrant = 2;
  s.quadrant.scan_point_count = 400;
  struct Case {
    double k;
    double eye_x;  // internal units; the posts stand 3 apart from x = 0
  } cases[] = {{0.13, 0}, {0, 600.5}, {-1, 1197}, {1, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    scene.look(c.eye_x, 0, 60, c.eye_x, 100, 50, 0);
    s.view.curvature = curvature_coefficient(c.k);
    fill_scan_line(scene.drawing(), 0, 0);
    for (int p = 0; p < 400; p += 13) {
      const double metres = 10 * std::fabs(3 * p - c.eye_x);
      const double expected = (500 - (1 - c.k) / (2 * 6371000.0) * metres * metres) / 10;
      EXPECT_NEAR(s.scan.line_z[0][p], expected, 1e-4) << p;
      if (c.k == 1) {
        EXPECT_EQ(s.scan.line_z[0][p], static_cast<float>(500 / 10.0)) << p;
      }
    }
  }
}

// The posts are read two at a time; each must be the float the one-post
// formula gives, for every walk, start, stride and count (odd counts end on
// a single post), with heights at the 16-bit ends and grid corners far out,
// where the float rounding of the position matters or overflows.
TEST(ReadScanPosts, TwoAtATimeGiveTheOnePostValues) {
  struct Case {
    const char* name;
    double x_min, y_min;  // grid column 0 and row 0, internal units
  } cases[] = {
      {"at the origin", 0, 0},
      {"off the origin by fractions", 598.504155, -916.432856},
      {"far out, where 3 units round", 3e7 + 0.1, -5e8},
      {"past the float range from column 1 on", 3.4028234e38, -3.4028235e38},
  };
  Scene scene;
  SceneRecords& s = scene.s;
  const int nx = 9, ny = 7;
  scene.grid(nx, ny, [](int i, int k) { return (i * 7919 + k * 104729) % 65536 - 32768; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.map.area_x_min = c.x_min, s.map.area_y_min = c.y_min;
    for (int quadrant = 1; quadrant <= 4; ++quadrant) {
      s.quadrant.view_quadrant = static_cast<i16>(quadrant);
      const int points = quadrant % 2 == 1 ? ny : nx, lines = quadrant % 2 == 1 ? nx : ny;
      for (int line = 0; line < lines; ++line) {
        const ScanLineWalk w = scan_line_walk(s.quadrant, s.map, static_cast<i16>(line));
        for (int stride = 1; stride <= 3; ++stride) {
          for (int first = 0; first < stride; ++first) {
            const int count = (points - 1 - first) / stride + 1;
            float x[max_grid_posts], y[max_grid_posts], z[max_grid_posts];
            read_scan_posts(scene.drawing(), w, {first, stride, count}, {x, y, z});
            for (int n = 0; n < count; ++n) {
              const int p = first + n * stride;
              const int i = w.column_at_0 + w.column_per_point * p, k = w.row_at_0 + w.row_per_point * p;
              const i16 h = grid_get(s.arena, s.map, static_cast<i16>(i), static_cast<i16>(k));
              const float want[3] = {to_float(c.x_min + 3 * i), to_float(c.y_min + 3 * k), to_float(h / 10.0)};
              const float got[3] = {x[n], y[n], z[n]};
              EXPECT_EQ(std::memcmp(got, want, sizeof got), 0)
                  << "quadrant " << quadrant << " line " << line << " stride " << stride << " point " << n << ": "
                  << got[0] << " " << got[1] << " " << got[2] << " against " << want[0] << " " << want[1] << " "
                  << want[2];
            }
          }
        }
      }
    }
  }
}

TEST(FillScanLine, ImpossibleQuadrantIsFatal) {
  TraversalScene scene;
  SceneRecords& s = scene.s;
  s.quadrant.view_quadrant = 0;
  try {
    fill_scan_line(scene.drawing(), 0, 0);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& fatal) {
    // The session shows it as "bad dire\nerror # 5, press enter to exit".
    EXPECT_EQ(fatal.code, error_bad_direction);
    EXPECT_EQ(fatal.message, "bad dire");
  }
}
