// View geometry: the one viewpoint and target, in longitude/latitude and in
// the grid plane, with the bilinear conversions between the two forms.
// Owns GridTransform and ViewGeometry; the commands that change them live in
// view/placement and view/movement, the printing in view/status.
#pragma once
#include "base/numeric.h"

struct FarArena;
struct LargeMapHeader;
struct MapHeader;

// Four bilinear groups k0 + k1*u + k2*v + k3*u*v, straight from the map
// header; or, for a large map, the transverse Mercator series of its zone.
struct GridTransform {
  double to_x[4] = {};    // (lon, lat) -> first estimate of internal x
  double to_y[4] = {};    // (lon, lat) -> first estimate of internal y
  double to_lon[4] = {};  // (x, y) -> relative longitude, degrees
  double to_lat[4] = {};  // (x, y) -> relative latitude, degrees
  const LargeMapHeader* series = nullptr;  // a large map's header: converts by the series; null: by the groups
};

struct ViewGeometry {
  double target_lon = 0, target_lat = 0;  // degrees, relative to the map origins
  double target_x = 0, target_y = 0;      // grid plane, internal units
  double target_z = 0;                    // ground under the target, internal units
  double view_lon = 0, view_lat = 0;      // degrees, relative
  double view_x = 0, view_y = 0;          // grid plane, internal units
  double view_z = 0;                      // eye height, internal units (absolute)
  double view_z_feet = 0;                 // eye height, feet
  i16 skip = 0;                           // shown to the user; 0..32766
  i16 step = 1;                           // skip + 1: stride in grid lines
  double rot_sin = 0, rot_cos = 0;        // the 10-degree turn step
  double units_per_foot = 0;              // 0.03048 internal units per foot
  double sw_lon = 0, sw_lat = 0;          // corner (x_first, y_first), relative degrees
  double ne_lon = 0, ne_lat = 0;          // corner (x_last, y_last), relative degrees
  double target_lat_lo = 0, target_lat_hi = 0;  // target box, latitude
  double target_lon_lo = 0, target_lon_hi = 0;  // target box, longitude
  double curvature = 0;  // drop per square metre from the eye, (1 - k) / (2R); 0 at the start (none)
};

// Largest skip: keeps step = skip + 1 a positive 16-bit stride.
constexpr i16 max_skip = 32766;

// Longitudes are west-positive. On a large map internal (0, 0) is its first
// post and the degrees are absolute (its origins are 0).
void grid_to_lonlat(const GridTransform& t, double x, double y, double& lon, double& lat);
void lonlat_to_grid(const GridTransform& t, double lon, double lat, double& x, double& y);

// Takes the conversion coefficients and the seeds of the first view from the
// header, and derives the first view. Called once after loading.
void init_view(ViewGeometry& v, GridTransform& t, const MapHeader& m);

// Pulls the target back into the target box; the status display does it
// first.
void confine_target(ViewGeometry& v, const GridTransform& t);

// A height z (internal units) at grid-plane (x, y) as the eye sees it:
// lowered for the Earth's curvature, or z itself while the correction is off.
inline double seen_height(const ViewGeometry& v, double x, double y, double z) {
  if (v.curvature == 0) return z;
  const double dx = x - v.view_x, dy = y - v.view_y;
  // Internal units are 10 m: 100 (dx^2 + dy^2) square metres, the drop in tens of metres.
  return z - 10 * v.curvature * (dx * dx + dy * dy);
}

// Interpolates the ground height under the target from the four posts
// around it; the status display does it once the target is in its box.
void update_target_z(ViewGeometry& v, const MapHeader& m, const FarArena& arena);
