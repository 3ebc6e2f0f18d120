// Where the map lies on the Earth for GIS use: its UTM zone and the place
// of its posts in that zone's metres. Owns MapGeoreference; it assumes what
// the map converters make, a grid whose x and y are UTM easting and northing
// in the zone of the map's centre.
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

// The zone is the one of the map's centre, whose longitude and latitude
// come from the header's coefficients and origins (longitude positive
// westward, as the viewer holds it).
MapGeoreference map_georeference(const MapHeader& m, const GridTransform& t);

// The grid bearing of true north at grid-plane (x, y), degrees clockwise
// from the grid's columns (the UTM convergence, with its sign): the way in
// which the header's longitude stays and its latitude grows.
double true_north_bearing(const GridTransform& t, double x, double y);
