// Projection: the view basis, the three finishing forms of the point
// projection, and the views that have no basis.
#include "render/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "render/scan_lines.h"
#include "view/view_geometry.h"

namespace {
ViewGeometry eye_and_target(double vx, double vy, double vz, double tx, double ty, double tz) {
  ViewGeometry v;
  v.view_x = vx, v.view_y = vy, v.view_z = vz;
  v.target_x = tx, v.target_y = ty, v.target_z = tz;
  return v;
}
const float half_width = 0.3f;
}  // namespace

TEST(Projection, Basis) {
  struct Case {
    const char* name;
    ViewGeometry v;
    float forward[3], right[2], up[3];
  } cases[] = {
      {"level, north", eye_and_target(0, 0, 0, 0, 10, 0), {0, 1, 0}, {1, 0}, {0, 0, 1}},
      {"level, east", eye_and_target(0, 0, 0, 10, 0, 0), {1, 0, 0}, {0, -1}, {0, 0, 1}},
      {"looking down at 45 degrees",
       eye_and_target(0, 0, 10, 0, 10, 0),
       {0, 0.70710677f, -0.70710677f},
       {1, 0},
       {0, 0.70710677f, 0.70710677f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewBasis b;
    compute_view_basis(b, c.v);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(b.forward[k], c.forward[k]) << k;
    for (int k = 0; k < 2; ++k) EXPECT_FLOAT_EQ(b.right[k], c.right[k]) << k;
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(b.up[k], c.up[k]) << k;
    EXPECT_FALSE(basis_is_degenerate(b));
  }
}

TEST(Projection, PointsOfALevelViewNorth) {
  const ViewGeometry v = eye_and_target(0, 0, 0, 0, 10, 0);
  ViewBasis b;
  compute_view_basis(b, v);
  struct Case {
    const char* name;
    float x, y, z;
    float sx, sy;          // direct form, to 0.05
    i16 hidden_x, hidden_y;  // hidden-line form
  } cases[] = {
      {"the target: the centre", 0, 10, 0, 320, 240, 320, 240},
      {"to the right", 3, 10, 0, 626.5f, 240, 626, 240},
      {"above", 0, 10, 1, 320, 133.9f, 320, 134},
      {"far above: above the frame", 0, 10, 3, 320, -66.5f, 320, -66},
      {"straight behind: the centre, and behind for the hidden-line form", 0, -10, 0, 320, 240,
       behind_marker_x, behind_marker_y},
      {"level and square to the line of sight: depth 0 is projected", 5, 0, 0, 1386.67f, 240, 1387,
       240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FramePoint f = project_point(b, v, half_width, c.x, c.y, c.z);
    EXPECT_NEAR(f.sx, c.sx, 0.05);
    EXPECT_NEAR(f.sy, c.sy, 0.05);
    const ScreenPoint h = project_point_hidden(b, v, half_width, c.x, c.y, c.z);
    EXPECT_EQ(h.sx, c.hidden_x);
    EXPECT_EQ(h.sy, c.hidden_y);
  }
}

TEST(Projection, LookingEastLargerYIsLeft) {
  const ViewGeometry v = eye_and_target(0, 0, 0, 10, 0, 0);
  ViewBasis b;
  compute_view_basis(b, v);
  EXPECT_LT(project_point(b, v, half_width, 10, 2, 0).sx, 320.0f);
  EXPECT_GT(project_point(b, v, half_width, 10, -2, 0).sx, 320.0f);
}

TEST(Projection, TargetOfATiltedViewIsTheCentre) {
  const ViewGeometry v = eye_and_target(0, 0, 10, 0, 10, 0);
  ViewBasis b;
  compute_view_basis(b, v);
  const FramePoint f = project_point(b, v, half_width, 0, 10, 0);
  EXPECT_NEAR(f.sx, 320, 1e-3);
  EXPECT_NEAR(f.sy, 240, 1e-3);
}

TEST(Projection, TrailForm) {
  const ViewGeometry v = eye_and_target(0, 0, 0, 0, 10, 0);
  ViewBasis b;
  compute_view_basis(b, v);
  struct Case {
    const char* name;
    float x, y, z;
    i16 sx, sy, dist;
  } cases[] = {
      {"the target", 0, 10, 0, 320, 240, 10},
      {"straight behind: no in-front test", 0, -10, 0, 320, 240, 10},
      {"to the right", 3, 10, 0, 626, 240, 10},
      {"the distance is truncated", 0, 10.9f, 0, 320, 240, 10},
      {"at the eye: no direction, off the screen", 0, 0, 0, behind_marker_x, behind_marker_y, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TrailPoint p = project_point_trail(b, v, half_width, c.x, c.y, c.z);
    EXPECT_EQ(p.sx, c.sx);
    EXPECT_EQ(p.sy, c.sy);
    EXPECT_EQ(p.dist, c.dist);
  }
}

TEST(Projection, PointAtTheEyeHasNoPosition) {
  const ViewGeometry v = eye_and_target(1, 2, 3, 1, 12, 3);
  ViewBasis b;
  compute_view_basis(b, v);
  const FramePoint f = project_point(b, v, half_width, 1, 2, 3);
  EXPECT_FALSE(std::isfinite(f.sx) && std::isfinite(f.sy));
  const ScreenPoint h = project_point_hidden(b, v, half_width, 1, 2, 3);
  EXPECT_EQ(h.sx, behind_marker_x);
  EXPECT_EQ(h.sy, behind_marker_y);
}

TEST(Projection, DegenerateViews) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    ViewGeometry v;
    bool degenerate;
  } cases[] = {
      {"eye on the target", eye_and_target(5, 5, 5, 5, 5, 5), true},
      {"straight above the target", eye_and_target(5, 5, 50, 5, 5, 5), true},
      {"straight below the target", eye_and_target(5, 5, -50, 5, 5, 5), true},
      {"an infinite eye height", eye_and_target(0, 0, inf, 0, 10, 0), true},
      {"an infinite eye position", eye_and_target(-inf, 0, 0, 0, 10, 0), true},
      {"a NaN target height", eye_and_target(0, 0, 0, 0, 10, nan), true},
      {"an offset beyond the float range", eye_and_target(-1e39, 0, 0, 0, 10, 0), true},
      {"offsets whose length overflows a float", eye_and_target(-3e38, -3e38, 0, 0, 0, 0), true},
      {"nearly straight above", eye_and_target(5, 5, 5000, 5, 5.001, 5), false},
      {"far away but in range", eye_and_target(-1e30, 0, 0, 0, 10, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewBasis b;
    compute_view_basis(b, c.v);
    EXPECT_EQ(basis_is_degenerate(b), c.degenerate);
  }
}

// The hidden-line drawing projects its posts two at a time in double lanes;
// every value must be the one-point functions' to the last bit. Points on a
// grid of hard cases about the eye of each view: at the eye, behind it and
// level with it, a hair off, very near, at every distance up to and beyond
// the float range, and fine sweeps across many screen columns, rows and
// distances, so that truncations near whole pixels and the 16-bit wraps of
// the distance are crossed many times.
TEST(Projection, TwoAtATimeGiveTheOnePointValues) {
  const double float_max = std::numeric_limits<float>::max();
  struct View {
    const char* name;
    ViewGeometry v;
    float half_width;
    double eye_x = 0;  // when not 0, the eye's x after the basis is made: a
                       // view no drawing projects, which must agree all the same
  } views[] = {
      {"level, north", eye_and_target(0, 0, 0, 0, 10, 0), half_width},
      {"down at 12 degrees, off the origin", eye_and_target(598.5, -916.4, 279.0, 598.5, 583.6, -39.9), 0.32f},
      {"looking up, east", eye_and_target(30.25, 10.5, 5, 90, 40, 60), 0.5f},
      {"eye at large coordinates", eye_and_target(3e6, 2.5e6, 1e4, 3.1e6, 2.6e6, 0), half_width},
      {"eye near the float range's end", eye_and_target(float_max, 0, 0, float_max / 2, 1e37, 0), half_width},
      {"a narrow field", eye_and_target(5, 5, 50, 5, 400, 0), 1e-3f},
      {"an eye at infinity", eye_and_target(0, 0, 0, 0, 10, 0), half_width, std::numeric_limits<double>::infinity()},
      {"an eye of NaN", eye_and_target(0, 0, 0, 0, 10, 0), half_width, std::numeric_limits<double>::quiet_NaN()},
  };
  // Offsets from the eye, in internal units, for each axis.
  const double offsets[] = {0, 1e-30, -1e-30, 1e-7, 0.001, -0.001, 0.5, -3, 3, 31.9, 100, -100, 3276.75, 6553.6,
                            -6553.6, 214748.3647, 1e6, -1e6, 1e30, -1e30, 3e38, -3e38, 3.4028235e38};
  // How many points of each kind the views reach.
  int behind = 0, held = 0, wrapped = 0, drawn = 0;
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    ViewGeometry v = view.v;
    ViewBasis b;
    compute_view_basis(b, v);
    if (view.eye_x != 0) v.view_x = view.eye_x;
    std::vector<float> x, y, z;
    auto add = [&](double px, double py, double pz) {
      x.push_back(to_float(px)), y.push_back(to_float(py)), z.push_back(to_float(pz));
    };
    for (double ox : offsets) {
      for (double oy : offsets) {
        for (double oz : offsets) add(v.view_x + ox, v.view_y + oy, v.view_z + oz);
      }
    }
    // Sweeps: across the field at four depths, and outward along the line
    // of sight in steps that pass many multiples of 2^16 and 2^31.
    const double fx = v.target_x - v.view_x, fy = v.target_y - v.view_y, fz = v.target_z - v.view_z;
    for (double depth : {0.37, 5.0, 1234.5, 99999.0}) {
      for (int k = -800; k <= 800; ++k) {
        add(v.view_x + depth * fx / 10 + k * 0.0101, v.view_y + depth * fy / 10 + k * 0.0037,
            v.view_z + depth * fz / 10 - k * 0.0079);
      }
    }
    for (int k = 0; k < 2000; ++k) {
      const double along = std::ldexp(1.0 + k % 97 / 97.0, k / 60);
      add(v.view_x + along * fx, v.view_y + along * fy, v.view_z + along * fz);
    }
    // An odd count: the last point takes the one-point path.
    if (x.size() % 2 == 0) add(v.view_x, v.view_y, v.view_z);
    const int count = static_cast<int>(x.size());
    std::vector<i16> sx(x.size()), sy(x.size()), dist(x.size());
    project_points_hidden(b, v, view.half_width, count, {x.data(), y.data(), z.data()},
                          {sx.data(), sy.data(), dist.data()});
    for (int n = 0; n < count; ++n) {
      const ScreenPoint one = project_point_hidden(b, v, view.half_width, x[n], y[n], z[n]);
      const i16 d = eye_distance(v, x[n], y[n], z[n]);
      if (sx[n] != one.sx || sy[n] != one.sy || dist[n] != d) {
        ADD_FAILURE() << "point " << n << " (" << x[n] << ", " << y[n] << ", " << z[n] << "): " << sx[n] << " "
                      << sy[n] << " " << dist[n] << " against " << one.sx << " " << one.sy << " " << d;
        break;
      }
      behind += one.sx == behind_marker_x;
      held += one.sx == 32767 || one.sx == -32768 || one.sy == 32767 || one.sy == -32768;
      wrapped += d < 0;
      drawn += one.sx >= 0 && one.sx < 640 && one.sy >= 0 && one.sy < 480;
    }
  }
  // Behind the eye or without a direction, held at the 16-bit ends, a
  // distance past 32767, on the screen: the grid reaches every kind.
  EXPECT_GT(behind, 1000);
  EXPECT_GT(held, 100);
  EXPECT_GT(wrapped, 100);
  EXPECT_GT(drawn, 1000);
}
