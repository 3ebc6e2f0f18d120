// Test support for large maps: a geographic raster read whole through GDAL,
// its bilinear value at a place (pixel-is-area, as GDAL's warp reads it),
// and a large map's posts checked against it at random posts whose true
// places PROJ gives; the example's source model as a GeoTIFF and as a
// large map.
#pragma once
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "terrain/large_map.h"
#include "tests/geo_fixture.h"

struct GeoRaster {
  double geo[6] = {};
  int width = 0, height = 0;
  bool has_no_data = false;
  double no_data = 0;
  std::vector<double> z;  // row after row from the north, band values

  double at(int row, int column) const {
    return z[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(column)];
  }
  // False off the raster's pixel centres or next to a pixel without data.
  bool bilinear(double lon, double lat, double& value) const {
    const double column = (lon - geo[0]) / geo[1] - 0.5, row = (lat - geo[3]) / geo[5] - 0.5;
    const int c = static_cast<int>(std::floor(column)), r = static_cast<int>(std::floor(row));
    if (!(c >= 0 && c + 1 < width && r >= 0 && r + 1 < height)) return false;
    for (int dr = 0; dr <= 1; ++dr)
      for (int dc = 0; dc <= 1; ++dc)
        if (has_no_data && at(r + dr, c + dc) == no_data) return false;
    const double fc = column - c, fr = row - r;
    value = (1 - fr) * ((1 - fc) * at(r, c) + fc * at(r, c + 1)) +
            fr * ((1 - fc) * at(r + 1, c) + fc * at(r + 1, c + 1));
    return true;
  }
};

inline GeoRaster read_geo_raster(const std::string& path) {
  GeoRaster g;
  GDALAllRegister();
  GDALDataset* data = static_cast<GDALDataset*>(GDALOpen(path.c_str(), GA_ReadOnly));
  if (!data || data->GetGeoTransform(g.geo) != CE_None) {
    ADD_FAILURE() << "cannot read " << path;
    if (data) GDALClose(data);
    return g;
  }
  g.width = data->GetRasterXSize();
  g.height = data->GetRasterYSize();
  int has = 0;
  g.no_data = data->GetRasterBand(1)->GetNoDataValue(&has);
  g.has_no_data = has != 0;
  g.z.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
  if (data->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, g.width, g.height, g.z.data(), g.width,
                                       g.height, GDT_Float64, 0, 0, nullptr) != CE_None)
    ADD_FAILURE() << "cannot read the values of " << path;
  GDALClose(data);
  return g;
}

struct PostCheck {
  int checked = 0;     // posts with a bilinear value
  int off = 0;         // of those, posts more than 0.5 m from it
  double worst = 0;    // metres
  int sea_wrong = 0;   // posts whose value is at or below sea level and that are not 0
};

// Posts at `count` random places (fixed seed) against the raster's bilinear
// value at their true places: the post is that value in whole metres, or 0
// where the value lies below half a metre.
inline PostCheck check_random_posts(const LargeMap& map, const GeoRaster& raster, int count) {
  const LargeMapHeader& h = map.header;
  OGRSpatialReference utm, geographic;
  utm.importFromEPSG((h.southern ? 32700 : 32600) + h.zone);
  geographic.importFromEPSG(4326);
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> to_lonlat(
      OGRCreateCoordinateTransformation(&utm, &geographic));
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> column(0, h.columns - 1), row(0, h.rows - 1);
  PostCheck result;
  for (int n = 0; n < count; ++n) {
    const int i = column(random), k = row(random);
    double lon = h.west_easting + static_cast<double>(i) * h.spacing_m;
    double lat = h.south_northing + static_cast<double>(k) * h.spacing_m;
    to_lonlat->Transform(1, &lon, &lat);
    double value;
    if (!raster.bilinear(lon, lat, value)) continue;
    ++result.checked;
    const int post = large_map_post(map, i, k);
    if (value < 0.5) {
      if (post != 0) ++result.sea_wrong;
      continue;
    }
    const double difference = std::fabs(post - value);
    result.worst = std::fmax(result.worst, difference);
    if (difference > 0.5 + 1e-3) ++result.off;
  }
  return result;
}

// The bundled example's whole source elevation model (Debian's
// python-matplotlib-data).
inline const std::string example_source_dem =
    "/usr/share/matplotlib/mpl-data/sample_data/jacksboro_fault_dem.npz";

// That model as the GeoTIFF `tiff`, written by the example's own script; its
// exit status, and its error text in err.
inline int write_example_source_geotiff(const std::string& tiff, const ScratchFolder& folder, std::string& err) {
  return run_program(std::string(RIDGEVIEW_SOURCE_DIR) + "/examples/jacksboro_dem_to_geotiff.py " +
                         example_source_dem + " " + tiff,
                     folder, err);
}

// That model converted by
// `ridgeview-mkmap --large` into the large map jacksboro.lmap in the folder;
// false, with the reason in err, on failure.
inline bool make_example_large_map(const ScratchFolder& folder, std::string& err) {
  return write_example_source_geotiff(folder.file("jacksboro.tif"), folder, err) == 0 &&
         run_program(std::string(MKMAP_PROGRAM) + " --large " + folder.file("jacksboro.tif") + " " +
                         folder.file("jacksboro.lmap"),
                     folder, err) == 0;
}
