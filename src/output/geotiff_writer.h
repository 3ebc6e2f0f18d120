// GeoTIFF writer: one band of bytes, uncompressed, north up, placed in a
// projected coordinate system by EPSG code, written in full or not at all.
// Knows nothing of what the bytes mean (the visibility raster is one user);
// knows its own files again.
#pragma once
#include <string>
#include <vector>

struct GeoTiffPlacement {
  int epsg = 0;            // projected coordinate system, metres
  double west = 0;         // metres: western edge of the first column
  double north = 0;        // metres: northern edge of the top row
  double pixel_size = 30;  // metres, both axes
};

// Writes width x height bytes, given row after row from the south as the
// terrain grid holds them, to `path`. The file is made beside `path` and put
// in its place only when complete, so a failure leaves what was there. False
// with `error` set when the raster is empty or the file cannot be written.
bool write_geotiff(const std::string& path, int width, int height, const std::vector<unsigned char>& rows_from_south,
                   const GeoTiffPlacement& placement, std::string& error);

// True when the file is one this writer made: the header it would write for
// the size and placement the file's header holds, and exactly the pixels
// that header announces behind it.
bool is_written_geotiff(const std::string& path);
