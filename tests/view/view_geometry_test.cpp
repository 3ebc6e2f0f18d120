// View geometry: the two conversions, confining the target to the target
// box (maps whose longitude falls or grows eastward), and the ground height
// under the target, on and between posts and at the grid's edges.
#include <gtest/gtest.h>

#include <cmath>

#include "support/map_fixture.h"
#include "support/session_runner.h"
#include "support/view_maps.h"

namespace {
// A session that has loaded the map and derived the first view; its input
// ends before the first command, so the records are left for the test.
struct LoadedMap : SessionRun {
  explicit LoadedMap(const MapFixture& m, std::vector<std::string> typed = {}) {
    folder.write("map", m.bytes());
    typed.insert(typed.begin(), {"map", "none"});
    run(typed);
  }
  ViewGeometry& view() { return session.view; }
};

// flat_map(101, 101) with longitude growing eastward: lon = +1e-4 x.
MapFixture eastward_map() {
  MapFixture m = flat_map(101, 101);
  m.coef[1] = 1e4;     // to_x: x = lon / 1e-4
  m.coef[9] = 1e-4;    // to_lon
  m.coef[16] = 0.015;  // target at the centre
  m.coef[18] = 0.015;  // eye south of it
  return m;
}
}  // namespace

TEST(GridTransform, RoundTripKeepsTheResidualOfTwoRefinementSteps) {
  // On the survey map the first estimates ignore the cross terms; the round
  // trip of a grid position therefore misses it. The residuals below come
  // from an independent calculation of the same steps: no refinement would
  // miss the northeast corner by 0.27 units, one step by 0.0049, two by
  // 8.5e-5 east and 3.1e-5 north.
  LoadedMap r(survey_map());
  const GridTransform& t = r.session.transform;
  double lon, lat, x, y;
  grid_to_lonlat(t, 1299.0, 1902.0, lon, lat);
  lonlat_to_grid(t, lon, lat, x, y);
  EXPECT_NEAR(x - 1299.0, 8.537935491403914e-05, 1e-9);
  EXPECT_NEAR(y - 1902.0, 3.106663734797621e-05, 1e-9);
}

TEST(ConfineTarget, PullsEachCoordinateToTheNearerBound) {
  // slope_map: box latitude 0.0015..0.0285, longitude -0.0285..-0.0015
  // (relative degrees, 1e-4 per internal unit).
  struct Case {
    const char* name;
    double lon, lat, x, y;        // before
    double want_x, want_y;        // after
  } cases[] = {
      // Inside: the grid position is kept even where it disagrees with the
      // longitude and latitude (a target moved in the grid plane).
      {"inside", -0.01, 0.01, 77.7, 88.8, 77.7, 88.8},
      {"north of the box", -0.01, 0.05, 100, 500, 100, 285},
      {"west and south", 0.01, -0.01, -100, -100, 15, 15},
      {"east and north", -0.05, 0.05, 500, 500, 285, 285},
      {"on the bound", -0.0015, 0.0015, 15, 15, 15, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedMap r(slope_map());
    ViewGeometry& v = r.view();
    v.target_lon = c.lon;
    v.target_lat = c.lat;
    v.target_x = c.x;
    v.target_y = c.y;
    confine_target(r.session.view, r.session.transform);
    EXPECT_NEAR(v.target_x, c.want_x, 1e-9);
    EXPECT_NEAR(v.target_y, c.want_y, 1e-9);
  }
}

TEST(ConfineTarget, EastwardLongitudeUsesTheBoxBetweenItsBounds) {
  // Longitude growing eastward puts the lower bound above the upper one.
  // The target is held to the span between them, so a map like this works
  // as any other: the target at the centre stays there, and one typed
  // beyond either edge comes back to that edge of the box.
  struct Case {
    const char* name;
    std::vector<std::string> typed;
    double want_x, want_y;
  } cases[] = {
      {"centre stays", {"sh"}, 150, 150},
      {"beyond the east edge", {"stlo 121"}, 285, 150},
      {"beyond the west edge", {"stlo 119"}, 15, 150},
      {"beyond both", {"stlo 119", "stla 36"}, 15, 285},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedMap r(eastward_map(), c.typed);
    const ViewGeometry& v = r.view();
    EXPECT_NEAR(v.target_x, c.want_x, 1e-9);
    EXPECT_NEAR(v.target_y, c.want_y, 1e-9);
    EXPECT_DOUBLE_EQ(v.target_z, 10.0);
  }
}

TEST(UpdateTargetZ, InterpolatesBetweenTheFourPosts) {
  // 5 x 5 posts 100 + 7 column + 3 row metres; internal x = X / 10.
  MapFixture m = flat_map(5, 5);
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 5; ++k) m.posts[static_cast<std::size_t>(i * 5 + k)] = static_cast<std::int16_t>(100 + 7 * i + 3 * k);
  struct Case {
    const char* name;
    double x, y;
    double want_z;  // internal units
  } cases[] = {
      {"on post (2, 3)", 6.0, 9.0, 12.3},
      {"X = x_first + 15: halfway between columns 0 and 1", 1.5, 0.0, 10.35},
      {"X = x_first + 45: halfway between columns 1 and 2", 4.5, 0.0, 11.05},
      {"snapped to a whole map unit first", 1.59, 0.0, 10.35},
      {"middle of a cell", 4.5, 10.5, 12.1},
      {"on the last column", 12.0, 6.0, 13.4},
      {"on the last post", 12.0, 12.0, 14.0},
      // Outside the grid (a box corner of a turned grid): the edge's height,
      // nothing read beyond the grid and nothing extrapolated.
      {"half a cell south of the grid", 6.0, -1.5, 11.4},
      {"half a cell west of the grid", -1.5, 6.0, 10.6},
      {"far beyond the northeast corner", 1e6, 1e6, 14.0},
      {"far beyond the southwest corner", -1e12, -1e12, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedMap r(m);
    r.view().target_x = c.x;
    r.view().target_y = c.y;
    update_target_z(r.session.view, r.session.map, r.session.arena);
    EXPECT_DOUBLE_EQ(r.view().target_z, c.want_z);
  }
}

TEST(UpdateTargetZ, BoxCornerOutsideATurnedGrid) {
  // An 11 x 11 grid turned 30 degrees against the meridians. The target box
  // spans only the southwest and northeast corners, so its southeast corner
  // lies 3.4 units south of the grid. The ground rises 10 m per row: a
  // target pulled back to that corner stands at the height of row 0.
  MapFixture m = flat_map(11, 11);
  const double k = 1e-4, c = std::sqrt(3.0) / 2, s = 0.5;
  const double coef[16] = {0, -c / k, s / k, 0, 0, s / k, c / k, 0,
                           0, -k * c, k * s, 0, 0, k * s, k * c, 0};
  for (int n = 0; n < 16; ++n) m.coef[n] = coef[n];
  m.coef[16] = -k * (15 * c - 15 * s);  // target at the centre
  m.coef[17] = k * (15 * s + 15 * c);
  for (int i = 0; i < 11; ++i)
    for (int row = 0; row < 11; ++row) m.posts[static_cast<std::size_t>(i * 11 + row)] = static_cast<std::int16_t>(100 + 10 * row);
  LoadedMap r(m, {"stla 34", "stlo 119"});
  const ViewGeometry& v = r.view();
  EXPECT_NEAR(v.target_y, -3.44, 0.01);
  EXPECT_NEAR(v.target_x, 10.06, 0.01);
  EXPECT_DOUBLE_EQ(v.target_z, 10.0);
  EXPECT_EQ(r.status, 0);
}

TEST(UpdateTargetZ, EmptyGridReadsNothing) {
  // x_last 40 units before x_first: nx = 0, no post stored. Every command
  // still runs and the ground height stays as it was.
  MapFixture m = flat_map(5, 5);
  m.x_last = m.x_first - 40;
  LoadedMap r(m, {"sh", "mtf 100", "stla 36", "md 2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.session.map.nx, 0);
  EXPECT_EQ(r.view().target_z, 0.0);
  EXPECT_NE(r.console.output.find("nx=0   ny=5\n"), std::string::npos);
}
