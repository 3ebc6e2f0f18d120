// The map data file's header values and the map area they bound, as
// terrain/map_file reads them (or terrain/large_grid fills them from a large
// map's header); the grid, the view and the drawings take
// their sizes and edges from it.
#pragma once
#include "base/numeric.h"

struct LargeMap;

struct MapHeader {
  i32 x_first = 0;        // x of grid column 0 (west edge), map units
  i32 x_last = 0;         // x of the last grid column (east edge), map units
  i32 y_first = 0;        // y of grid row 0 (south edge), map units
  i32 y_last = 0;         // y of the last grid row (north edge), map units
  i16 reserved1 = 0;      // read and not used
  i16 reserved2 = 0;      // read and not used
  i32 x_origin = 0;       // internal x = (X - x_origin) / 10, map units
  i32 y_origin = 0;       // internal y = (Y - y_origin) / 10, map units
  double lon_origin = 0;  // degrees; longitudes are held relative to it
  double lat_origin = 0;  // degrees; latitudes are held relative to it
  double coef[21] = {};   // conversion coefficients and the initial view
  i16 nx = 0;             // grid columns, (x_last - x_first) / 30 + 1
  i16 ny = 0;             // grid rows, (y_last - y_first) / 30 + 1
  double area_x_min = 0;  // (x_first - x_origin) / 10, internal units
  double area_x_max = 0;  // (x_last - x_origin) / 10, internal units
  double area_y_min = 0;  // (y_first - y_origin) / 10, internal units
  double area_y_max = 0;  // (y_last - y_origin) / 10, internal units
  i32 post_spacing_m = 30;          // map units (metres) between neighbouring posts; 30 in map data files
  const LargeMap* large = nullptr;  // a large map's mapped posts; null for a map data file, whose are in the region
};

constexpr int map_header_bytes = 212;
constexpr int max_grid_posts = 400;  // per side, of a map data file
