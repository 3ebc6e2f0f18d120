// Map data file loader: the header field by field (little-endian, whatever
// the host), the grid size and its limits, the grid records, the coefficients.
#include "terrain/map_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/fatal.h"
#include "terrain/terrain_grid.h"

namespace {
// Reads `size` bytes; what does not arrive reads as zero, so a file that
// ends inside the header leaves no field undefined.
std::uint64_t read_le(std::FILE* f, int size) {
  unsigned char bytes[8] = {};
  if (std::fread(bytes, static_cast<std::size_t>(size), 1, f) != 1) {
    // A partial item counts as not read at all.
    std::memset(bytes, 0, sizeof bytes);
  }
  std::uint64_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = (value << 8) | bytes[k];
  return value;
}

i32 read_i32(std::FILE* f) { return static_cast<i32>(static_cast<std::uint32_t>(read_le(f, 4))); }
i16 read_i16(std::FILE* f) { return static_cast<i16>(static_cast<u16>(read_le(f, 2))); }
double read_double(std::FILE* f) {
  const std::uint64_t bits = read_le(f, 8);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// (value - origin) in 32-bit arithmetic, then to double, over 10.
double internal_units(i32 value, i32 origin) {
  const i32 difference = static_cast<i32>(static_cast<std::uint32_t>(value) - static_cast<std::uint32_t>(origin));
  return static_cast<double>(difference) / 10.0;
}

i16 grid_size(i32 first, i32 last) {
  const i32 span = static_cast<i32>(static_cast<std::uint32_t>(last) - static_cast<std::uint32_t>(first));
  return wrap16(span / 30 + 1);
}
}  // namespace

void load_map_file(MapHeader& m, FarArena& arena, TerrainGrid& grid, std::FILE* f, const std::string& name,
                   TextSink& text) {
  // 1. Header fields in file order.
  m.x_first = read_i32(f);
  m.x_last = read_i32(f);
  m.y_first = read_i32(f);
  m.y_last = read_i32(f);
  m.reserved1 = read_i16(f);
  m.reserved2 = read_i16(f);
  m.x_origin = read_i32(f);
  m.y_origin = read_i32(f);
  m.lon_origin = read_double(f);
  m.lat_origin = read_double(f);
  for (double& c : m.coef) c = read_double(f);

  // 2. Map-area bounds.
  m.area_x_min = internal_units(m.x_first, m.x_origin);
  m.area_x_max = internal_units(m.x_last, m.x_origin);
  m.area_y_min = internal_units(m.y_first, m.y_origin);
  m.area_y_max = internal_units(m.y_last, m.y_origin);

  // 3. Grid size and its limits; rows are checked first.
  m.nx = grid_size(m.x_first, m.x_last);
  m.ny = grid_size(m.y_first, m.y_last);
  sink_printf(text, "nx=%d   ny=%d\n", m.nx, m.ny);
  if (static_cast<u16>(m.ny) > max_grid_posts) {
    raise_fatal(error_too_many_rows, "ny YD " + std::to_string(m.ny) + " " + std::to_string(max_grid_posts));
  }
  if (static_cast<u16>(m.nx) > max_grid_posts) {
    raise_fatal(error_too_many_columns, "nx YD " + std::to_string(m.nx) + " " + std::to_string(max_grid_posts));
  }
  sink_printf(text, "reading map data file %s\n", name.c_str());

  // 4. One record per column, west to east.
  i16 row_buffer[max_grid_posts];
  unsigned char record[2 * max_grid_posts];
  for (i16 i = 0; i < m.nx; ++i) {
    const std::size_t got = std::fread(record, 2, static_cast<std::size_t>(m.ny), f);
    if (got != static_cast<std::size_t>(m.ny)) {
      raise_fatal(error_short_record, "\n i k ny " + std::to_string(i) + " " + std::to_string(got) + " " +
                                          std::to_string(m.ny) + "\n");
    }
    for (i16 k = 0; k < m.ny; ++k) {
      row_buffer[k] = static_cast<i16>(static_cast<u16>(record[2 * k] | (record[2 * k + 1] << 8)));
    }
    for (i16 k = 0; k < m.ny; ++k) grid_put(arena, grid, m, i, k, row_buffer[k]);
  }
}
