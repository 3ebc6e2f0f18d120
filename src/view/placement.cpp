// Placement by typed values: a longitude or latitude replaces one coordinate
// and the grid position is derived again from the pair; a height in feet
// replaces the eye height. Nothing is tested against the map here: the next
// status display pulls the target back into the target box.
#include "view/placement.h"

#include "session/numbers.h"
#include "session/session.h"

Continue place_target(Session& s) {
  const char* c = s.command_line;  // c[0] is position 1
  ViewGeometry& v = s.view;
  if (c[2] != 'l') return reject_line(s);
  double degrees;
  if (c[3] == 'a') {
    read_real(c + 4, degrees);
    v.target_lat = degrees - s.map.lat_origin;
  } else if (c[3] == 'o') {
    read_real(c + 4, degrees);
    v.target_lon = degrees - s.map.lon_origin;
  } else {
    return reject_line(s);
  }
  lonlat_to_grid(s.transform, v.target_lon, v.target_lat, v.target_x, v.target_y);
  return Continue::top;
}

Continue place_viewpoint(Session& s) {
  const char* c = s.command_line;
  ViewGeometry& v = s.view;
  if (c[2] == 'l') {
    double degrees;
    if (c[3] == 'a') {
      read_real(c + 4, degrees);
      v.view_lat = degrees - s.map.lat_origin;
    } else if (c[3] == 'o') {
      read_real(c + 4, degrees);
      v.view_lon = degrees - s.map.lon_origin;
    } else {
      return reject_line(s);
    }
    lonlat_to_grid(s.transform, v.view_lon, v.view_lat, v.view_x, v.view_y);
    return Continue::top;
  }
  if (c[2] == 'z') {
    // The height in feet is kept as typed; view_z is the authority from now on.
    read_real(c + 3, v.view_z_feet);
    v.view_z = v.view_z_feet * v.units_per_foot;
    return Continue::top;
  }
  return reject_line(s);
}

Continue set_skip(Session& s) {
  ViewGeometry& v = s.view;
  read_int(s.command_line + 2, v.skip);
  // The stride skip + 1 must stay a positive 16-bit number.
  if (v.skip < 0) v.skip = 0;
  if (v.skip > max_skip) v.skip = max_skip;
  v.step = static_cast<i16>(v.skip + 1);
  return Continue::top;
}
