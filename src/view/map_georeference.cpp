// UTM zone of a map's centre and the corner of its grid; the grid's turn
// from true north.
#include "view/map_georeference.h"

#include <algorithm>
#include <cmath>

MapGeoreference map_georeference(const MapHeader& m, const GridTransform& t) {
  MapGeoreference g;
  // 1. The centre of the grid in internal units, then in degrees.
  const double centre_x = ((static_cast<double>(m.x_first) + m.x_last) / 2 - m.x_origin) / 10;
  const double centre_y = ((static_cast<double>(m.y_first) + m.y_last) / 2 - m.y_origin) / 10;
  double lon, lat;
  grid_to_lonlat(t, centre_x, centre_y, lon, lat);
  const double east = -(lon + m.lon_origin);
  const double north = lat + m.lat_origin;
  // 2. Zones are 6 degrees wide from 180 W; a centre off the globe (or
  // not a number) takes the nearest zone, 1 for NaN.
  const double zone = std::floor((std::clamp(east, -180.0, 180.0) + 180.0) / 6.0) + 1;
  g.utm_zone = std::isnan(zone) ? 1 : static_cast<int>(std::clamp(zone, 1.0, 60.0));
  g.southern = north < 0;
  g.epsg = (g.southern ? 32700 : 32600) + g.utm_zone;
  // 3. The posts are the cells' centres.
  g.west = static_cast<double>(m.x_first) - g.post_spacing / 2;
  g.north = static_cast<double>(m.y_last) + g.post_spacing / 2;
  return g;
}

double true_north_bearing(const GridTransform& t, double x, double y) {
  // The conversion's derivatives at (x, y), inverted for the step that
  // changes the latitude alone.
  const double* a = t.to_lon;
  const double* b = t.to_lat;
  const double lon_x = a[1] + a[3] * y, lon_y = a[2] + a[3] * x;
  const double lat_x = b[1] + b[3] * y, lat_y = b[2] + b[3] * x;
  const double det = lon_x * lat_y - lon_y * lat_x;
  return std::atan2(-lon_y / det, lon_x / det) * 180 / 3.14159265358979323846;
}
