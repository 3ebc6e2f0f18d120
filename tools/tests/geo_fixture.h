// Test support for the converters: synthetic rasters written with GDAL, the
// true longitude/latitude of a map's posts computed independently of the
// converter, running the converter programs and what they leave in a
// folder, and the pieces the viewer keeps in its trail store.
#pragma once
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "session/session.h"
#include "support/session_runner.h"
#include "terrain/map_file.h"

// A one-band GeoTIFF (Float32 unless told) in the frame of the EPSG code:
// pixel (c, r) gets value(x, y) at its centre; geo is GDAL's geotransform.
inline void write_geotiff(const std::string& path, int epsg, const double geo[6], int width,
                          int height, const std::function<double(double, double)>& value,
                          bool with_no_data = false, double no_data = 0,
                          GDALDataType type = GDT_Float32) {
  GDALAllRegister();
  GDALDataset* tiff = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(
      path.c_str(), width, height, 1, type, nullptr);
  double g[6];
  for (int j = 0; j < 6; ++j) g[j] = geo[j];
  tiff->SetGeoTransform(g);
  OGRSpatialReference frame;
  frame.importFromEPSG(epsg);
  tiff->SetSpatialRef(&frame);
  std::vector<double> row(static_cast<std::size_t>(width));
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const double x = geo[0] + (c + 0.5) * geo[1] + (r + 0.5) * geo[2];
      const double y = geo[3] + (c + 0.5) * geo[4] + (r + 0.5) * geo[5];
      row[static_cast<std::size_t>(c)] = value(x, y);
    }
    if (tiff->GetRasterBand(1)->RasterIO(GF_Write, 0, r, width, 1, row.data(), width, 1,
                                         GDT_Float64, 0, 0, nullptr) != CE_None)
      std::abort();
  }
  if (with_no_data) tiff->GetRasterBand(1)->SetNoDataValue(no_data);
  GDALClose(tiff);
}

// A geographic (WGS84) raster around (lon, lat), half_span degrees each
// way, 0.001 degree pixels.
inline void write_lonlat_geotiff(const std::string& path, double lon, double lat,
                                 double half_span,
                                 const std::function<double(double, double)>& value) {
  const int pixels = static_cast<int>(2 * half_span / 0.001 + 0.5);
  const double geo[6] = {lon - half_span, 0.001, 0, lat + half_span, 0, -0.001};
  write_geotiff(path, 4326, geo, pixels, pixels, value);
}

// The true (lon east positive, lat) of post (i, k) of a map made in the
// given UTM zone.
struct PostPlaces {
  std::vector<double> lon, lat;  // index i * ny + k
};
inline PostPlaces post_places(const MapHeader& h, int zone, bool southern) {
  OGRSpatialReference utm, geographic;
  utm.importFromEPSG((southern ? 32700 : 32600) + zone);
  geographic.importFromEPSG(4326);
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> t(
      OGRCreateCoordinateTransformation(&utm, &geographic));
  PostPlaces p;
  for (int i = 0; i < h.nx; ++i)
    for (int k = 0; k < h.ny; ++k) {
      p.lon.push_back(h.x_first + 30.0 * i);
      p.lat.push_back(h.y_first + 30.0 * k);
    }
  t->Transform(static_cast<int>(p.lon.size()), p.lon.data(), p.lat.data());
  return p;
}

// The (lon, lat) of a point of a UTM frame given by its EPSG code.
inline std::pair<double, double> lonlat_of_utm(int epsg, double x, double y) {
  OGRSpatialReference utm, geographic;
  utm.importFromEPSG(epsg);
  geographic.importFromEPSG(4326);
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> t(
      OGRCreateCoordinateTransformation(&utm, &geographic));
  t->Transform(1, &x, &y);
  return {x, y};
}

// Runs a command line with its standard error kept in the folder; the
// exit status, and the error text in err.
inline int run_program(const std::string& command, const ScratchFolder& folder, std::string& err) {
  const int status =
      std::system((command + " >/dev/null 2>" + folder.file("program-stderr")).c_str());
  err = folder.read("program-stderr");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Regular files of a folder and their bytes, hidden ones included, but for
// run_program's own error text.
inline std::map<std::string, std::string> snapshot(const ScratchFolder& folder) {
  std::map<std::string, std::string> files;
  DIR* dir = opendir(folder.path.c_str());
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st;
    if (lstat(folder.file(name).c_str(), &st) == 0 && S_ISREG(st.st_mode) && name != "program-stderr")
      files[name] = folder.read(name);
  }
  closedir(dir);
  return files;
}

// A piece of the viewer's trail store: its colour and its points' words.
struct Piece {
  int colour = 0;
  std::vector<std::vector<int>> points;  // X, Y, Z words
};

// The pieces of a trail store that follows its grammar up to the end word 0;
// ok is false for anything else.
inline std::vector<Piece> store_pieces(const Session& s, bool& ok) {
  std::vector<Piece> pieces;
  i32 a = s.trails.trail_start;
  auto next = [&] {
    const i16 word = arena_load16(s.arena, a);
    a += 2;
    return static_cast<int>(word);
  };
  ok = false;
  while (a + 2 <= s.arena.arena_end) {
    const int start = next();
    if (start == 0) {
      ok = true;
      break;
    }
    if (start != 1) break;
    pieces.emplace_back();
    pieces.back().colour = next();
    for (int x = next(); x != 2 && a + 4 <= s.arena.arena_end; x = next()) {
      const int y = next();
      pieces.back().points.push_back({x, y, next()});
    }
  }
  return pieces;
}
