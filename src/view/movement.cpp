// Moves and turns in the grid plane. Directions are seen from above with x
// eastward and y northward; the line of sight u runs from the viewpoint to
// the target, "right" is u turned clockwise by a quarter turn.
#include "view/movement.h"

#include <cmath>

#include "session/numbers.h"
#include "session/session.h"

namespace {
// Moves the point (px, py) forward, back, right or left of the line of
// sight by the feet typed from position 4. False, with nothing moved, when
// the line of sight has no direction (viewpoint and target at the same x
// and y): dividing by its zero length would put NaN into the view.
bool move_along_sight(Session& s, double& px, double& py) {
  ViewGeometry& v = s.view;
  const char way = s.command_line[2];
  // 1. Unit vector from the viewpoint to the target.
  double ux = v.target_x - v.view_x;
  double uy = v.target_y - v.view_y;
  const double len = std::sqrt(ux * ux + uy * uy);
  if (!(len > 0.0)) return false;
  ux = ux / len;
  uy = uy / len;
  // 2. Feet to internal units.
  double n;
  read_real(s.command_line + 3, n);
  double d = n * v.units_per_foot;
  if (way == 'f' || way == 'b') {
    // 3. Along the line of sight.
    const double sign = way == 'b' ? -1.0 : 1.0;
    px = px + (ux * d) * sign;
    py = py + (uy * d) * sign;
  } else {
    // 4. Across it: right is (uy, -ux).
    if (way == 'l') d = -d;
    px = px + uy * d;
    py = py - ux * d;
  }
  return true;
}

// Carries the point (px, py) about the fixed point (fx, fy) by the rotation
// step: clockwise seen from above when clockwise is true.
void turn_about(const ViewGeometry& v, double fx, double fy, bool clockwise, double& px, double& py) {
  const double co = v.rot_cos;
  const double si = clockwise ? v.rot_sin : -v.rot_sin;
  const double dx = px - fx;
  const double dy = py - fy;
  px = fx + (co * dx + si * dy);
  py = fy + (co * dy - si * dx);
}

bool is_move_letter(char c) { return c == 'f' || c == 'b' || c == 'r' || c == 'l'; }
}  // namespace

Continue move_target(Session& s) {
  ViewGeometry& v = s.view;
  // The target has no height of its own to move: "u" and "d" are refused.
  if (!is_move_letter(s.command_line[2])) return reject_line(s);
  if (!move_along_sight(s, v.target_x, v.target_y)) return reject_line(s);
  grid_to_lonlat(s.transform, v.target_x, v.target_y, v.target_lon, v.target_lat);
  return Continue::top;
}

Continue move_viewpoint(Session& s) {
  ViewGeometry& v = s.view;
  const char way = s.command_line[2];
  if (way == 'u' || way == 'd') {
    // Only view_z changes; the height in feet follows at the status display.
    double n;
    read_real(s.command_line + 3, n);
    if (way == 'u') v.view_z = v.view_z + n * v.units_per_foot;
    else v.view_z = v.view_z - n * v.units_per_foot;
    return Continue::top;
  }
  if (!is_move_letter(way)) return reject_line(s);
  if (!move_along_sight(s, v.view_x, v.view_y)) return reject_line(s);
  grid_to_lonlat(s.transform, v.view_x, v.view_y, v.view_lon, v.view_lat);
  return Continue::top;
}

Continue turn_target(Session& s) {
  ViewGeometry& v = s.view;
  const char way = s.command_line[2];
  if (way != 'l' && way != 'r') return reject_line(s);
  // "rtl" swings the line of sight to the left: counter-clockwise.
  turn_about(v, v.view_x, v.view_y, way == 'r', v.target_x, v.target_y);
  grid_to_lonlat(s.transform, v.target_x, v.target_y, v.target_lon, v.target_lat);
  return Continue::top;
}

Continue turn_viewpoint(Session& s) {
  ViewGeometry& v = s.view;
  const char way = s.command_line[2];
  if (way != 'l' && way != 'r') return reject_line(s);
  // "rvl": the viewer steps to the left around the target, which carries
  // the viewpoint clockwise about it.
  turn_about(v, v.target_x, v.target_y, way == 'l', v.view_x, v.view_y);
  grid_to_lonlat(s.transform, v.view_x, v.view_y, v.view_lon, v.view_lat);
  return Continue::top;
}

Continue scale_distance(Session& s) {
  ViewGeometry& v = s.view;
  double n;
  read_real(s.command_line + 2, n);
  if (n > 10.0 || n < 0.1) {
    console_printf(s, "bad multiplier: %le\n", n);
    return Continue::top;
  }
  // About the ground point under the target, as of the last status display:
  // the direction of view stays the same.
  v.view_x = v.target_x + n * (v.view_x - v.target_x);
  v.view_y = v.target_y + n * (v.view_y - v.target_y);
  v.view_z = v.target_z + n * (v.view_z - v.target_z);
  grid_to_lonlat(s.transform, v.view_x, v.view_y, v.view_lon, v.view_lat);
  return Continue::top;
}
