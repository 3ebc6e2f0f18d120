// The UTM zone a map's grid lies in, the corner of its grid, and the
// grid's turn from true north.
#include "view/map_georeference.h"

#include <algorithm>
#include <cmath>

#include "terrain/utm.h"

namespace {
// The zone of a longitude east of Greenwich; off the globe (or not a
// number) the nearest zone, 1 for NaN.
int zone_of(double east) {
  const double zone = std::floor((std::clamp(east, -180.0, 180.0) + 180.0) / 6.0) + 1;
  return std::isnan(zone) ? 1 : static_cast<int>(std::clamp(zone, 1.0, 60.0));
}
}  // namespace

bool map_utm_zone(const MapHeader& m, const GridTransform& t, int& zone, bool& southern) {
  // 1. The southwest post in degrees, longitude eastward, within -180..180.
  double rel_lon, rel_lat;
  grid_to_lonlat(t, m.area_x_min, m.area_y_min, rel_lon, rel_lat);
  const double east = std::remainder(-(rel_lon + m.lon_origin), 360.0), lat = rel_lat + m.lat_origin;
  if (!std::isfinite(east) || !(std::fabs(lat) <= 90)) return false;
  // 2. Near a zone's edge or the equator the fitted post may fall on the
  // wrong side: each neighbour and hemisphere is tried, the nearest kept.
  double nearest = utm_zone_match_metres;
  bool found = false;
  for (const int step : {0, 1, -1}) {
    const int candidate = (zone_of(east) - 1 + step + 60) % 60 + 1;
    for (const bool south : {lat < 0, lat >= 0}) {
      double x, y;
      utm_of_lonlat(candidate, south, east, lat, x, y);
      const double off = std::hypot(x - m.x_first, y - m.y_first);
      if (off < nearest) {
        nearest = off;
        zone = candidate;
        southern = south;
        found = true;
      }
    }
  }
  return found;
}

MapGeoreference map_georeference(const MapHeader& m, const GridTransform& t) {
  MapGeoreference g;
  g.post_spacing = m.post_spacing_m;
  if (t.series) {
    // A large map names its own zone and hemisphere.
    g.utm_zone = t.series->zone;
    g.southern = t.series->southern;
  } else if (!map_utm_zone(m, t, g.utm_zone, g.southern)) {
    // A grid in no zone: the zone of its centre, in internal units, then in degrees.
    const double centre_x = ((static_cast<double>(m.x_first) + m.x_last) / 2 - m.x_origin) / 10;
    const double centre_y = ((static_cast<double>(m.y_first) + m.y_last) / 2 - m.y_origin) / 10;
    double lon, lat;
    grid_to_lonlat(t, centre_x, centre_y, lon, lat);
    g.utm_zone = zone_of(-(lon + m.lon_origin));
    g.southern = lat + m.lat_origin < 0;
  }
  g.epsg = (g.southern ? 32700 : 32600) + g.utm_zone;
  // The posts are the cells' centres.
  g.west = static_cast<double>(m.x_first) - g.post_spacing / 2;
  g.north = static_cast<double>(m.y_last) + g.post_spacing / 2;
  return g;
}

double true_north_bearing(const GridTransform& t, double x, double y) {
  if (t.series) {
    // The series' own derivatives, by central differences over 10 m.
    double lon_x, lat_x, lon_y, lat_y, lon0, lat0;
    grid_to_lonlat(t, x + 0.5, y, lon_x, lat_x);
    grid_to_lonlat(t, x - 0.5, y, lon0, lat0);
    lon_x -= lon0, lat_x -= lat0;
    grid_to_lonlat(t, x, y + 0.5, lon_y, lat_y);
    grid_to_lonlat(t, x, y - 0.5, lon0, lat0);
    lon_y -= lon0, lat_y -= lat0;
    const double det = lon_x * lat_y - lon_y * lat_x;
    return std::atan2(-lon_y / det, lon_x / det) * 180 / 3.14159265358979323846;
  }
  // The conversion's derivatives at (x, y), inverted for the step that
  // changes the latitude alone.
  const double* a = t.to_lon;
  const double* b = t.to_lat;
  const double lon_x = a[1] + a[3] * y, lon_y = a[2] + a[3] * x;
  const double lat_x = b[1] + b[3] * y, lat_y = b[2] + b[3] * x;
  const double det = lon_x * lat_y - lon_y * lat_x;
  return std::atan2(-lon_y / det, lon_x / det) * 180 / 3.14159265358979323846;
}
