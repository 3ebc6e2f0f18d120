// Moves and turns in the grid plane. Directions are seen from above with x
// eastward and y northward; the line of sight u runs from the viewpoint to
// the target, "right" is u turned clockwise by a quarter turn.
#include "view/movement.h"

#include <cmath>

#include "view/view_geometry.h"

namespace {
struct PlanePoint {
  double& x;
  double& y;
  double& lon;
  double& lat;
};

PlanePoint point_of(ViewGeometry& v, ViewPoint which) {
  if (which == ViewPoint::target) return {v.target_x, v.target_y, v.target_lon, v.target_lat};
  return {v.view_x, v.view_y, v.view_lon, v.view_lat};
}
}  // namespace

bool move_point(ViewGeometry& v, const GridTransform& t, ViewPoint which, Move way, double feet) {
  if (way == Move::up) {
    v.view_z = v.view_z + feet * v.units_per_foot;
    return true;
  }
  if (way == Move::down) {
    v.view_z = v.view_z - feet * v.units_per_foot;
    return true;
  }
  PlanePoint p = point_of(v, which);
  // 1. Unit vector from the viewpoint to the target.
  double ux = v.target_x - v.view_x;
  double uy = v.target_y - v.view_y;
  const double len = std::sqrt(ux * ux + uy * uy);
  if (!(len > 0.0)) return false;
  ux = ux / len;
  uy = uy / len;
  // 2. Feet to internal units.
  double d = feet * v.units_per_foot;
  if (way == Move::forward || way == Move::back) {
    // 3. Along the line of sight.
    const double sign = way == Move::back ? -1.0 : 1.0;
    p.x = p.x + (ux * d) * sign;
    p.y = p.y + (uy * d) * sign;
  } else {
    // 4. Across it: right is (uy, -ux).
    if (way == Move::left) d = -d;
    p.x = p.x + uy * d;
    p.y = p.y - ux * d;
  }
  grid_to_lonlat(t, p.x, p.y, p.lon, p.lat);
  return true;
}

void turn_point(ViewGeometry& v, const GridTransform& t, ViewPoint which, bool clockwise) {
  PlanePoint p = point_of(v, which);
  const double fx = which == ViewPoint::target ? v.view_x : v.target_x;
  const double fy = which == ViewPoint::target ? v.view_y : v.target_y;
  const double co = v.rot_cos;
  const double si = clockwise ? v.rot_sin : -v.rot_sin;
  const double dx = p.x - fx;
  const double dy = p.y - fy;
  p.x = fx + (co * dx + si * dy);
  p.y = fy + (co * dy - si * dx);
  grid_to_lonlat(t, p.x, p.y, p.lon, p.lat);
}

bool scale_distance(ViewGeometry& v, const GridTransform& t, double factor) {
  if (factor > 10.0 || factor < 0.1) return false;
  // The direction of view stays the same.
  v.view_x = v.target_x + factor * (v.view_x - v.target_x);
  v.view_y = v.target_y + factor * (v.view_y - v.target_y);
  v.view_z = v.target_z + factor * (v.view_z - v.target_z);
  grid_to_lonlat(t, v.view_x, v.view_y, v.view_lon, v.view_lat);
  return true;
}
