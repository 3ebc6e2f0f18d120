// Where the map lies on the Earth for GIS use: its UTM zone and the place
// of its posts in that zone's metres. Owns MapGeoreference and the choice of
// the zone, which the trail converter makes the same way; it assumes what
// the map converters make, a grid whose x and y are UTM easting and northing.
#pragma once
#include "terrain/map_file.h"
#include "view/view_geometry.h"

struct MapGeoreference {
  int utm_zone = 0;          // 1..60
  bool southern = false;     // true south of the equator (northing from 10,000 km south)
  int epsg = 0;              // WGS 84 / UTM: 32600 + zone north, 32700 + zone south
  double west = 0;           // metres: western edge of the first column's cells
  double north = 0;          // metres: northern edge of the last row's cells
  double post_spacing = 30;  // metres: each post the centre of a square cell this wide
};

// Farthest the projected southwest post may land from (x_first, y_first)
// for the zone to count as the map's: the header's conversions are fitted,
// not exact, but a wrong zone or hemisphere is hundreds of kilometres off.
constexpr double utm_zone_match_metres = 100;

// The UTM zone and hemisphere the map's grid lies in: of the zone of its
// southwest post (longitude and latitude from the header's conversions)
// and the zones either side, in either hemisphere, the one whose projection
// of that post lands nearest (x_first, y_first), within
// utm_zone_match_metres. False when none does (a hand-made header), or the
// post is no place on the Earth.
bool map_utm_zone(const MapHeader& m, const GridTransform& t, int& zone, bool& southern);

// The zone is map_utm_zone's; for a map in none, that of the map's centre.
MapGeoreference map_georeference(const MapHeader& m, const GridTransform& t);

// The grid bearing of true north at grid-plane (x, y), degrees clockwise
// from the grid's columns (the UTM convergence, with its sign): the way in
// which the header's longitude stays and its latitude grows.
double true_north_bearing(const GridTransform& t, double x, double y);
