// Map data file: the 212-byte header and the grid records behind it.
// Owns the header values, the grid size and the map-area bounds; stores the
// posts through the terrain grid. The view takes its seeds from the header.
#pragma once
#include <cstdio>
#include <string>

#include "base/numeric.h"
#include "base/text_sink.h"

struct FarArena;
struct LargeMap;
struct TerrainGrid;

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

// Reads the open map data file into the header and the grid. Prints the
// grid size and the reading line (with the name as typed); raises a fatal
// error (codes 2, 3, 4, 6) on a grid it cannot hold.
void load_map_file(MapHeader& m, FarArena& arena, TerrainGrid& grid, std::FILE* f, const std::string& name,
                   TextSink& text);
