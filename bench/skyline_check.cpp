// The comparison of our skyline profile with GRASS's r.horizon, for
// bench/horizon.
//   ridgeview_skyline_check dem MAPFILE DEM.tif
//     writes the map's posts as a GeoTIFF of heights in the map's UTM zone
//     and prints three eyes, one a line, as "NAME COLUMN ROW EASTING NORTHING":
//     the post under the first view's eye, the highest post, and the lowest
//     post at least 50 posts from the edge.
//   ridgeview_skyline_check compare MAPFILE COLUMN ROW THEIRS.csv [ABOVE]
//     computes our profile from that post at its own height (or ABOVE metres
//     higher) with the Earth's curvature and no refraction (k = 0), as
//     r.horizon looks, and prints how
//     r.horizon's (azimuth from north, degrees) agrees with it as a table
//     row: azimuths compared, the share within 0.1 degrees, the mean
//     |difference|, the mean of ours less theirs, the worst; the azimuths
//     beyond 0.1 degrees whose skyline point (ours) is on the map's edge,
//     nearer than 20 posts, elsewhere; the share within 0.1 degrees of the
//     azimuths whose skyline point is 20 posts away or more. With
//     SKYLINE_CHECK_RAYS set, every 15th degree side by side first.
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "dem_geotiff.h"
#include "loaded_map.h"
#include "terrain/earth_curvature.h"
#include "view/map_georeference.h"
#include "view/skyline_profile.h"
#include "view/visibility.h"

namespace {
void print_eye(const char* name, const HeightField& f, const MapGeoreference& g, int column, int row) {
  const double easting = g.west + (column + 0.5) * g.post_spacing;
  const double northing = g.north - (f.ny - 1 - row + 0.5) * g.post_spacing;
  std::printf("%s %d %d %.3f %.3f\n", name, column, row, easting, northing);
}

int dem(const LoadedMap& map, const MapGeoreference& g, const char* path) {
  const HeightField& f = map.field;
  if (!write_dem_geotiff(f, g, path)) return 1;
  const SightPoint eye = eye_point(map.session.map, map.session.view);
  print_eye("first-eye", f, g, static_cast<int>(std::lround(eye.column)), static_cast<int>(std::lround(eye.row)));
  int high = 0, low = -1;
  for (int row = 0; row < f.ny; ++row) {
    for (int column = 0; column < f.nx; ++column) {
      const int at = post_index(f, column, row);
      if (f.heights[static_cast<std::size_t>(at)] > f.heights[static_cast<std::size_t>(high)]) high = at;
      const bool inner = column >= 50 && row >= 50 && column < f.nx - 50 && row < f.ny - 50;
      if (inner && (low < 0 || f.heights[static_cast<std::size_t>(at)] < f.heights[static_cast<std::size_t>(low)])) low = at;
    }
  }
  print_eye("summit", f, g, high % f.nx, high / f.nx);
  print_eye("valley", f, g, low % f.nx, low / f.nx);
  return 0;
}

void print_agreement(const HeightField& f, const SkylineProfile& ours,
                     const std::vector<double>& theirs) {
  int compared = 0, within = 0, edge_misses = 0, near_misses = 0, other_misses = 0, far = 0, far_within = 0;
  double worst = 0, sum = 0, bias = 0;
  for (int k = 0; k < skyline_azimuths; ++k) {
    const double t = theirs[static_cast<std::size_t>(k)];
    if (std::isnan(t)) continue;
    const SkylineRay& r = ours.rays[static_cast<std::size_t>(k)];
    const double d = r.elevation - t;
    ++compared;
    sum += std::fabs(d);
    bias += d;
    worst = std::max(worst, std::fabs(d));
    if (r.distance >= 20 * f.post_spacing) {
      ++far;
      far_within += std::fabs(d) <= 0.1;
    }
    if (std::fabs(d) <= 0.1) {
      ++within;
    } else if (r.edge) {
      ++edge_misses;
    } else if (r.distance < 20 * f.post_spacing) {
      ++near_misses;
    } else {
      ++other_misses;
    }
  }
  std::printf("| %d | %.1f %% | %.3f | %+.3f | %.2f | %d | %d | %d | %.1f %% of %d |\n", compared,
              compared ? 100.0 * within / compared : 0.0, compared ? sum / compared : 0.0,
              compared ? bias / compared : 0.0, worst, edge_misses, near_misses, other_misses,
              far ? 100.0 * far_within / far : 0.0, far);
}

int compare(const LoadedMap& map, int column, int row, const char* theirs_path, double above) {
  const HeightField& f = map.field;
  const MapHeader& m = map.session.map;
  const SightPoint eye{static_cast<double>(column), static_cast<double>(row), post_height(f, column, row) + above};
  const double x = (m.x_first + 30.0 * column - m.x_origin) / 10, y = (m.y_first + 30.0 * row - m.y_origin) / 10;
  const double north = true_north_bearing(map.session.transform, x, y);
  const SkylineProfile ours = skyline_profile(f, eye, north, curvature_coefficient(0));
  // r.horizon's file: a header, then "azimuth,horizon_height" in degrees.
  std::ifstream in(theirs_path);
  std::string line;
  std::getline(in, line);
  std::vector<double> theirs(skyline_azimuths, NAN);
  int read = 0;
  while (std::getline(in, line)) {
    double azimuth, height;
    if (std::sscanf(line.c_str(), "%lf,%lf", &azimuth, &height) != 2) continue;
    const long a = std::lround(azimuth * 10);
    if (a >= 0 && a < skyline_azimuths) theirs[static_cast<std::size_t>(a)] = height, ++read;
  }
  if (read == 0) {
    std::fprintf(stderr, "ridgeview_skyline_check: no azimuths in %s\n", theirs_path);
    return 1;
  }
  if (std::getenv("SKYLINE_CHECK_RAYS")) {
    for (int a = 0; a < skyline_azimuths; a += 150) {
      const SkylineRay& r = ours.rays[static_cast<std::size_t>(a)];
      std::printf("  %5.1f  ours %7.3f at %6.0f m%s  theirs %7.3f\n", r.azimuth, r.elevation, r.distance,
                  r.edge ? " (edge)" : "       ", theirs[static_cast<std::size_t>(a)]);
    }
  }
  print_agreement(f, ours, theirs);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  const bool dem_mode = argc == 4 && std::strcmp(argv[1], "dem") == 0;
  const bool compare_mode = (argc == 6 || argc == 7) && std::strcmp(argv[1], "compare") == 0;
  if (!dem_mode && !compare_mode) {
    std::fprintf(stderr, "usage: ridgeview_skyline_check dem MAPFILE DEM.tif\n"
                         "       ridgeview_skyline_check compare MAPFILE COLUMN ROW THEIRS.csv [ABOVE]\n");
    return 2;
  }
  GDALAllRegister();
  const LoadedMap map(argv[2]);
  if (!map.loaded) {
    std::fprintf(stderr, "ridgeview_skyline_check: cannot load %s\n", argv[2]);
    return 1;
  }
  if (dem_mode) return dem(map, map_georeference(map.session.map, map.session.transform), argv[3]);
  return compare(map, std::atoi(argv[3]), std::atoi(argv[4]), argv[5], argc == 7 ? std::atof(argv[6]) : 0);
}
