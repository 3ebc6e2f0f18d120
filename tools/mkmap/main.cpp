// ridgeview-mkmap: makes a map data file from an elevation raster and a
// place. Parses the command line, reports what it made; the work is in
// mkmap/make_map.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/map_data_file.h"
#include "mkmap/make_map.h"

namespace {
const char* usage =
    "usage: ridgeview-mkmap --centre LON LAT --size NX NY RASTER MAPFILE\n"
    "       ridgeview-mkmap --box WEST SOUTH EAST NORTH RASTER MAPFILE\n"
    "Degrees with east and north positive; NX and NY are posts 30 m apart (2 to 400).\n";

bool to_number(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}
bool to_count(const char* text, int& value) {
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || number < -100000 || number > 100000) return false;
  value = static_cast<int>(number);
  return true;
}

bool parse(int argc, char** argv, MapRequest& rq, std::string& map_path) {
  int a = 1;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--centre" && argc == 9) {
    if (!to_number(argv[2], rq.centre_lon) || !to_number(argv[3], rq.centre_lat) ||
        std::string(argv[4]) != "--size" || !to_count(argv[5], rq.nx) ||
        !to_count(argv[6], rq.ny))
      return false;
    a = 7;
  } else if (mode == "--box" && argc == 8) {
    rq.by_box = true;
    if (!to_number(argv[2], rq.west) || !to_number(argv[3], rq.south) ||
        !to_number(argv[4], rq.east) || !to_number(argv[5], rq.north))
      return false;
    a = 6;
  } else {
    return false;
  }
  rq.raster_path = argv[a];
  map_path = argv[a + 1];
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  MapRequest rq;
  std::string map_path, error;
  if (!parse(argc, argv, rq, map_path)) {
    std::fputs(usage, stderr);
    return 2;
  }
  MadeMap made;
  if (!make_map(rq, made, error) || !write_map_data_file(map_path, made.header, made.posts, error)) {
    std::fprintf(stderr, "ridgeview-mkmap: %s\n", error.c_str());
    return 1;
  }
  const MapHeader& h = made.header;
  std::printf("%s: %d x %d posts in UTM zone %d%s, x %d..%d, y %d..%d\n", map_path.c_str(), h.nx,
              h.ny, made.utm_zone, made.southern ? "S" : "N", h.x_first, h.x_last, h.y_first,
              h.y_last);
  std::printf("origins: longitude %.2f (west positive), latitude %.2f\n", h.lon_origin,
              h.lat_origin);
  std::printf("posts set to 0 (no data, sea): %d\n", made.zero_posts);
  std::printf("fit: worst error %.3f m (grid position from longitude/latitude), "
              "%.3f m (longitude/latitude from grid position)\n",
              made.worst_grid_error_m, made.worst_lonlat_error_m);
  std::printf("first view: eye %.1f km south of the target at %.0f feet\n",
              made.view_distance_m / 1000, h.coef[20]);
  return 0;
}
