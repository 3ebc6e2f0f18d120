// Map data files built in code, with explicit little-endian byte order, so
// each loader case is a header and a grid.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MapFixture {
  std::int32_t x_first = 0, x_last = 0, y_first = 0, y_last = 0;
  std::int16_t reserved1 = 0, reserved2 = 0;
  std::int32_t x_origin = 0, y_origin = 0;
  double lon_origin = 0, lat_origin = 0;
  double coef[21] = {};
  std::vector<std::int16_t> posts;  // column after column, as in the file

  // The header alone (212 bytes) and the whole file.
  std::string header_bytes() const;
  std::string bytes() const;
};

// An nx x ny map at the origin with a consistent linear transform: one
// internal unit is 1e-4 degrees of latitude and (westward) longitude, and
// the initial target and eye stand inside it; posts[i * ny + k] = height(i, k).
MapFixture flat_map(int nx, int ny, std::int16_t height = 100);
