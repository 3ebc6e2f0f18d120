// ridgeview-gpx: makes a trail data file for one map data file from the
// tracks and routes of GPX files, and says how many points lie on the map.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/map_data_file.h"
#include "gpx/gpx_trails.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: ridgeview-gpx MAPFILE TRAILFILE GPXFILE...\n", stderr);
    return 2;
  }
  MapHeader map;
  std::string error;
  std::vector<GpxTrail> trails;
  int next_colour = 0;
  bool good = read_map_data_header(argv[1], map, error);
  for (int a = 3; good && a < argc; ++a) good = read_gpx_trails(argv[a], next_colour, trails, error);
  if (good && trails.empty()) {
    error = "the GPX files hold no track or route with points";
    good = false;
  }
  if (good) {
    const std::string text = trail_file_text(map, trails);
    std::ofstream out(argv[2], std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      error = std::string("cannot write trail data file '") + argv[2] + "'";
      good = false;
    }
  }
  if (!good) {
    std::fprintf(stderr, "ridgeview-gpx: %s\n", error.c_str());
    return 1;
  }

  // Points off the map are dropped by the viewer; say so here.
  const GridTransform t = grid_transform_of(map);
  long total = 0, on_map = 0;
  for (const GpxTrail& trail : trails)
    for (const auto& [lon, lat] : trail.points) {
      const auto [rel_lon, rel_lat] = trail_point(map, lon, lat);
      double x, y;
      lonlat_to_grid(t, static_cast<double>(rel_lon) / 1e6, static_cast<double>(rel_lat) / 1e6, x, y);
      ++total;
      if (x >= map.area_x_min && x <= map.area_x_max && y >= map.area_y_min && y <= map.area_y_max)
        ++on_map;
    }
  std::printf("%s: %zu trails, %ld points, %ld of them on the map\n", argv[2], trails.size(), total,
              on_map);
  return 0;
}
