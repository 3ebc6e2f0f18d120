// View geometry: conversions between longitude/latitude and the grid plane,
// the first view of a map, and the two updates that precede every status
// display (confining the target, the ground height under it).
#include "view/view_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "terrain/map_file.h"
#include "terrain/terrain_grid.h"
#include "terrain/utm.h"

void grid_to_lonlat(const GridTransform& t, double x, double y, double& lon, double& lat) {
  if (t.series) {
    // Internal units are tens of metres from the first post.
    const double spacing = t.series->spacing_m;
    double east;
    lonlat_of_grid(*t.series, 10 * x / spacing, 10 * y / spacing, east, lat);
    lon = -east;
    return;
  }
  const double* a = t.to_lon;
  const double* b = t.to_lat;
  lon = ((a[0] + a[1] * x) + a[2] * y) + (a[3] * x) * y;
  lat = ((b[0] + b[1] * x) + b[2] * y) + (b[3] * x) * y;
}

void lonlat_to_grid(const GridTransform& t, double lon, double lat, double& x, double& y) {
  if (t.series) {
    const double spacing = t.series->spacing_m;
    double column, row;
    grid_of_lonlat(*t.series, -lon, lat, column, row);
    x = column * spacing / 10;
    y = row * spacing / 10;
    return;
  }
  const double* c = t.to_x;
  const double* d = t.to_y;
  x = ((c[0] + c[1] * lon) + c[2] * lat) + (c[3] * lon) * lat;
  y = ((d[0] + d[1] * lon) + d[2] * lat) + (d[3] * lon) * lat;
  // Two refinement steps along the main slopes, no convergence test.
  for (int pass = 0; pass < 2; ++pass) {
    double lon_back, lat_back;
    grid_to_lonlat(t, x, y, lon_back, lat_back);
    x = x + c[1] * (lon - lon_back);
    y = y + d[2] * (lat - lat_back);
  }
}

void init_view(ViewGeometry& v, GridTransform& t, const MapHeader& m) {
  // The coefficients to the transform, and the seeds.
  for (int k = 0; k < 4; ++k) {
    t.to_x[k] = m.coef[k];
    t.to_y[k] = m.coef[4 + k];
    t.to_lon[k] = m.coef[8 + k];
    t.to_lat[k] = m.coef[12 + k];
  }
  t.series = m.large ? &m.large->header : nullptr;
  v.target_lon = m.coef[16];
  v.target_lat = m.coef[17];
  v.view_lon = m.coef[18];
  v.view_lat = m.coef[19];
  v.view_z_feet = m.coef[20];

  v.units_per_foot = 12.0 * 2.54;
  v.units_per_foot = v.units_per_foot / 1000.0;
  lonlat_to_grid(t, v.target_lon, v.target_lat, v.target_x, v.target_y);
  lonlat_to_grid(t, v.view_lon, v.view_lat, v.view_x, v.view_y);
  v.view_z = v.view_z_feet * v.units_per_foot;
  v.rot_sin = 0.1736482;
  v.rot_cos = std::sqrt(1.0 - v.rot_sin * v.rot_sin);

  // The corners of the map area, in internal units as the header keeps them.
  grid_to_lonlat(t, m.area_x_min, m.area_y_min, v.sw_lon, v.sw_lat);
  grid_to_lonlat(t, m.area_x_max, m.area_y_max, v.ne_lon, v.ne_lat);

  v.target_lat_lo = 0.95 * v.sw_lat + 0.05 * v.ne_lat;
  v.target_lat_hi = 0.05 * v.sw_lat + 0.95 * v.ne_lat;
  v.target_lon_lo = 0.95 * v.ne_lon + 0.05 * v.sw_lon;
  v.target_lon_hi = 0.05 * v.ne_lon + 0.95 * v.sw_lon;

  v.skip = 4;
  v.step = static_cast<i16>(v.skip + 1);
}

void confine_target(ViewGeometry& v, const GridTransform& t) {
  // A map whose longitude grows eastward gives bounds in the other order;
  // the box is the span between the two bounds whichever is lower, so such
  // a map behaves like any other instead of pinning the target to an edge.
  const double lat_lo = std::min(v.target_lat_lo, v.target_lat_hi);
  const double lat_hi = std::max(v.target_lat_lo, v.target_lat_hi);
  const double lon_lo = std::min(v.target_lon_lo, v.target_lon_hi);
  const double lon_hi = std::max(v.target_lon_lo, v.target_lon_hi);
  bool changed = false;
  if (v.target_lat < lat_lo) {
    v.target_lat = lat_lo;
    changed = true;
  } else if (v.target_lat > lat_hi) {
    v.target_lat = lat_hi;
    changed = true;
  }
  if (v.target_lon < lon_lo) {
    v.target_lon = lon_lo;
    changed = true;
  } else if (v.target_lon > lon_hi) {
    v.target_lon = lon_hi;
    changed = true;
  }
  // A target moved in the grid plane keeps its grid position unless the box
  // moved it.
  if (changed) lonlat_to_grid(t, v.target_lon, v.target_lat, v.target_x, v.target_y);
}

void update_target_z(ViewGeometry& v, const MapHeader& m, const FarArena& arena) {
  // An empty grid has no post to interpolate from.
  if (m.nx <= 0 || m.ny <= 0) return;

  // 1. Snap the target to a whole map unit. A corner of the target box may
  // fall just outside a grid turned against the meridians: such a target is
  // held to the grid's edge and takes the edge's height, so no post outside
  // the grid is read and nothing is extrapolated. The edges are taken in 64
  // bits, so a header near the end of the 32-bit range cannot overflow them.
  using i64 = std::int64_t;
  const i32 spacing = m.post_spacing_m;
  auto snap = [spacing](double internal, i32 origin, i32 first, i16 posts) {
    const i64 at = trunc32(10.0 * internal + static_cast<double>(origin));
    return static_cast<i32>(std::clamp<i64>(at, first, first + i64{spacing} * (posts - 1)) - first);
  };
  // 2. The cell; the offsets from the first post lie within the grid.
  const i32 off_x = snap(v.target_x, m.x_origin, m.x_first, m.nx);
  const i32 off_y = snap(v.target_y, m.y_origin, m.y_first, m.ny);
  const i16 i = wrap16(off_x / spacing);
  const i16 j = wrap16(off_y / spacing);
  // 3. Fractions within the cell, rounded to float twice.
  float fx = to_float(static_cast<double>(off_x) / spacing);
  fx = to_float(static_cast<double>(fx) - i);
  float fy = to_float(static_cast<double>(off_y) / spacing);
  fy = to_float(static_cast<double>(fy) - j);

  // 4. The four posts. On the last column or row the far neighbour has
  // weight 0; it is read from the edge itself.
  auto post = [&](int column, int row) {
    column = std::min(column, m.nx - 1);
    row = std::min(row, m.ny - 1);
    return static_cast<double>(grid_get(arena, m, static_cast<i16>(column), static_cast<i16>(row)));
  };
  const double h00 = post(i, j), h10 = post(i + 1, j);
  const double h01 = post(i, j + 1), h11 = post(i + 1, j + 1);

  // 5. Bilinear blend in double precision.
  const double wx = static_cast<double>(fx), wy = static_cast<double>(fy);
  double z = ((1 - wx) * (1 - wy)) * h00 + (wx * (1 - wy)) * h10;
  z = (z + ((1 - wx) * wy) * h01) + (wx * wy) * h11;
  v.target_z = z / 10.0;
}
