// Large map files built in code, field by field at their offsets with
// explicit little-endian byte order, so each reader case is a header, a
// grid and whatever a row changes in them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct LargeMapFixture {
  char magic[9] = "RVLMAP1\n";
  std::uint32_t header_bytes = 56;
  std::uint32_t columns = 3, rows = 2;
  std::int32_t spacing_m = 30;
  std::uint8_t zone = 32;
  std::uint8_t hemisphere = 'N';
  std::int32_t west_easting = 600000, south_northing = 5200020;
  std::int32_t target_column = 1, target_row = 1, eye_column = 1, eye_row = 0;
  std::int32_t eye_height_ft = 1200;
  std::vector<std::int16_t> posts = {100, -2, 0x1234, 300, 7, 8};  // column after column

  // The header (header_bytes long, padded with zeros past its 56 bytes)
  // and the whole file.
  std::string header() const;
  std::string bytes() const;
};

// A columns x rows fixture whose post (i, k) is height(i, k).
LargeMapFixture large_map_of(std::uint32_t columns, std::uint32_t rows,
                             std::int16_t (*height)(std::uint32_t column, std::uint32_t row));
