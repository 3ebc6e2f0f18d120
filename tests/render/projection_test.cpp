// Projection: the view basis, the three finishing forms of the point
// projection, and the views that have no basis.
#include "render/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
