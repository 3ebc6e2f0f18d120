// Large map making: one raster or a mosaic of adjacent rasters in one frame,
// checked for gaps and for overlaps that disagree, warped once onto a UTM
// grid at whole-metre spacing, with a first view. Writes nothing; the
// caller writes the result.
#pragma once
#include <string>
#include <vector>

#include "terrain/large_map.h"

struct LargeMapRequest {
  std::vector<std::string> raster_paths;  // one or more, in one frame
  bool by_box = false;                    // else the union of the rasters
  double west = 0, south = 0, east = 0, north = 0;  // degrees, east and north positive
  bool spacing_given = false;  // else the rasters' own, rounded to whole metres
  int spacing_m = 0;           // metres between posts, when spacing_given
  std::string z_unit;          // unit of the bands' values; "" = the bands' own
  bool allow_no_data = false;  // make the map however many posts lack data
};

struct MadeLargeMap {
  LargeMapHeader header;       // every field set
  std::vector<i16> posts;      // column after column, south to north, metres
  long long zero_posts = 0;    // posts without data or at or below sea level, set to 0
  long long no_data_posts = 0; // of those, the posts without data
  std::string z_unit;          // the unit the heights were read in, as named
  double metres_per_z_unit = 1;
  double sw_lon = 0, sw_lat = 0;  // true place of the southwest post, east positive
  double ne_lon = 0, ne_lat = 0;  // true place of the northeast post, east positive
  std::vector<std::string> source_files;  // every file of every raster dataset
  double view_distance_m = 0;  // how far south of the target the eye stands
};

// Makes the map. Returns false with a message for an unreadable raster,
// rasters in different frames or heights in different units, rasters that
// overlap on pixels that do not line up or with heights more than
// most_overlap_difference_m apart, posts that no raster covers (a gap, or a
// box past the rasters), a grid past the large map's limits, a band unit it
// does not know (unless z_unit names one), a height outside the posts'
// range, or more than most_no_data_share of the posts without data
// (unless allow_no_data).
bool make_large_map(const LargeMapRequest& request, MadeLargeMap& made, std::string& error);

constexpr double most_overlap_difference_m = 0.5;
