// Placement by given values: a longitude or latitude replaces one coordinate
// and the grid position is derived again from the pair; a height in feet
// replaces the eye height.
#include "view/placement.h"

#include "terrain/utm.h"
#include "view/view_geometry.h"

bool place_point(ViewGeometry& v, const GridTransform& t, ViewPoint which, Coordinate c, double relative_degrees) {
  const bool target = which == ViewPoint::target;
  double& lat = target ? v.target_lat : v.view_lat;
  double& lon = target ? v.target_lon : v.view_lon;
  // A large map's longitudes count west-positive here, its series east-positive.
  const double new_lat = c == Coordinate::latitude ? relative_degrees : lat;
  const double new_lon = c == Coordinate::longitude ? relative_degrees : lon;
  if (t.series && !on_the_maps_side(*t.series, -new_lon, new_lat)) return false;
  lat = new_lat;
  lon = new_lon;
  lonlat_to_grid(t, lon, lat, target ? v.target_x : v.view_x, target ? v.target_y : v.view_y);
  return true;
}

void set_eye_height(ViewGeometry& v, double feet) {
  // view_z is the authority from now on.
  v.view_z_feet = feet;
  v.view_z = v.view_z_feet * v.units_per_foot;
}

void set_skip(ViewGeometry& v, i16 skip) {
  // The stride skip + 1 must stay a positive 16-bit number.
  v.skip = skip;
  if (v.skip < 0) v.skip = 0;
  if (v.skip > max_skip) v.skip = max_skip;
  v.step = static_cast<i16>(v.skip + 1);
}
