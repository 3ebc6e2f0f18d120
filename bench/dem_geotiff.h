// GDAL datasets for the checks against other tools: a handle that closes
// its dataset, and a map's posts written as the GeoTIFF of heights those
// tools read.
#pragma once
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <memory>
#include <vector>

#include "terrain/height_field.h"
#include "view/map_georeference.h"

struct DatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

// The posts of f as 16-bit heights, north row first, each pixel centred on
// its post in the map's UTM zone; false when GDAL cannot write `path`.
inline bool write_dem_geotiff(const HeightField& f, const MapGeoreference& g, const char* path) {
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  const Dataset d(driver->Create(path, f.nx, f.ny, 1, GDT_Int16, nullptr));
  if (!d) return false;
  double transform[6] = {g.west, g.post_spacing, 0, g.north, 0, -g.post_spacing};
  d->SetGeoTransform(transform);
  OGRSpatialReference srs;
  srs.importFromEPSG(g.epsg);
  d->SetSpatialRef(&srs);
  std::vector<i16> rows(f.heights.size());
  for (int row = 0; row < f.ny; ++row)
    for (int column = 0; column < f.nx; ++column)
      rows[static_cast<std::size_t>(f.ny - 1 - row) * static_cast<std::size_t>(f.nx) + static_cast<std::size_t>(column)] =
          static_cast<i16>(post_height(f, column, row));
  return d->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, f.nx, f.ny, rows.data(), f.nx, f.ny, GDT_Int16, 0, 0) ==
         CE_None;
}
