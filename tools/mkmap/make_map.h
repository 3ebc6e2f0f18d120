// Map making: an area of any raster GDAL reads, reprojected onto the UTM
// zone of its centre at the viewer's 30 m post spacing, with the conversion
// coefficients fitted to the posts' true longitudes and latitudes and a
// first view. Writes nothing; the caller writes the result.
#pragma once
#include <string>
#include <vector>

#include "mkmap/post_height.h"
#include "terrain/map_file.h"

// The place, in ordinary degrees (east and north positive): either a centre
// with a size in posts, or a longitude/latitude box that the grid fills.
struct MapRequest {
  std::string raster_path;
  bool by_box = false;
  double centre_lon = 0, centre_lat = 0;  // degrees, when !by_box
  int nx = 0, ny = 0;                     // posts, when !by_box
  double west = 0, south = 0, east = 0, north = 0;  // degrees, when by_box
  std::string z_unit;          // unit of the band's values; "" = the band's own
  bool allow_no_data = false;  // make the map however many posts lack data
};

struct MadeMap {
  MapHeader header;            // every file field set, nx and ny too
  std::vector<i16> posts;      // column after column, south to north, metres
  int utm_zone = 0;            // 1..60
  bool southern = false;       // zone of the southern hemisphere
  int zero_posts = 0;          // posts without data or at or below sea level, set to 0
  int no_data_posts = 0;       // of those, the posts without data
  std::string z_unit;          // the unit the heights were read in, as named
  double metres_per_z_unit = 1;
  double sw_lon = 0, sw_lat = 0;  // true place of the southwest post, east positive
  double ne_lon = 0, ne_lat = 0;  // true place of the northeast post, east positive
  std::vector<std::string> source_files;  // every file of the raster dataset
  double worst_grid_error_m = 0;    // lonlat_to_grid of a post's true place vs the post
  double worst_lonlat_error_m = 0;  // grid_to_lonlat of a post vs its true place
  double view_distance_m = 0;  // how far south of the target the eye stands
};

// Lengths of the first view.
constexpr double post_spacing_m = 30.0;
constexpr double view_south_m = 3000.0;       // at most; less on small maps
constexpr double view_above_ground_ft = 500.0;

// Above this share of posts without data the map is refused unless asked.
constexpr double most_no_data_share = 0.20;

// A map data file's post from the ground's height in metres: rounded to
// whole metres, ground below half a metre (sea, and ground below it) at 0.
// False for a height no post holds (post_height_fits), which is never
// clipped to fit.
bool map_data_post_height(double metres, i16& post);

// Metres per unit of a band's unit name: metres (also "" and the spellings
// of metre), feet ("ft", "foot", "feet") and US survey feet ("US survey
// foot", "us-ft", "ftUS"), in any case. False for any other name.
bool metres_per_unit(const std::string& unit, double& metres);

// Makes the map. Returns false with a message for an unreadable raster, a
// place outside it, an area that does not fit (beyond the raster, or more
// than 400 posts a side), a band unit it does not know (unless z_unit names
// one), a height no post holds (map_data_post_height; the message names the height
// and the post), or more than most_no_data_share of the posts without data
// (unless allow_no_data).
bool make_map(const MapRequest& request, MadeMap& made, std::string& error);
