/*
 * Lays out a large map file in memory: a header of at least 56 bytes, then the posts as 16-bit
 * values, all little-endian. large_map_of fills a fixture whose fields can still be altered before
 * bytes() writes them.
 */
#include "support/large_map_fixture.h"

namespace {
// Overwrites in place, so `out` must already reach offset + size. The lowest byte goes first: 400
// in 4 bytes is 90 01 00 00 in hex.
void put_at(std::string& out, std::size_t offset, std::uint64_t value, int size) {
  for (int k = 0; k < size; ++k)
    out[offset + static_cast<std::size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
}
}  // namespace

std::string LargeMapFixture::header() const {
  // A smaller header_bytes is still written as given, but the buffer keeps 56 bytes so that the
  // last field, at 52, fits. Bytes no field covers stay zero.
  std::string out(header_bytes > 56 ? header_bytes : 56, '\0');
  out.replace(0, 8, magic, 8);
  put_at(out, 8, header_bytes, 4);
  put_at(out, 12, columns, 4);
  put_at(out, 16, rows, 4);
  put_at(out, 20, static_cast<std::uint32_t>(spacing_m), 4);
  put_at(out, 24, zone, 1);
  put_at(out, 25, hemisphere, 1);
  put_at(out, 28, static_cast<std::uint32_t>(west_easting), 4);
  put_at(out, 32, static_cast<std::uint32_t>(south_northing), 4);
  // A negative value keeps its two's complement bits: -1 becomes four FF bytes.
  put_at(out, 36, static_cast<std::uint32_t>(target_column), 4);
  put_at(out, 40, static_cast<std::uint32_t>(target_row), 4);
  put_at(out, 44, static_cast<std::uint32_t>(eye_column), 4);
  put_at(out, 48, static_cast<std::uint32_t>(eye_row), 4);
  put_at(out, 52, static_cast<std::uint32_t>(eye_height_ft), 4);
  return out;
}

std::string LargeMapFixture::bytes() const {
  std::string out = header();
  const std::size_t start = out.size();
  out.resize(start + 2 * posts.size());
  for (std::size_t p = 0; p < posts.size(); ++p)
    put_at(out, start + 2 * p, static_cast<std::uint16_t>(posts[p]), 2);
  return out;
}

LargeMapFixture large_map_of(std::uint32_t columns, std::uint32_t rows,
                             std::int16_t (*height)(std::uint32_t column, std::uint32_t row)) {
  LargeMapFixture m;
  m.columns = columns;
  m.rows = rows;
  m.target_column = static_cast<std::int32_t>(columns / 2);
  m.target_row = static_cast<std::int32_t>(rows / 2);
  m.eye_column = m.target_column;
  m.eye_row = 0;
  m.posts.resize(static_cast<std::size_t>(columns) * rows);
  // Posts run column by column: with 3 rows, column 2, row 1 is post 7.
  for (std::uint32_t i = 0; i < columns; ++i)
    for (std::uint32_t k = 0; k < rows; ++k) m.posts[static_cast<std::size_t>(i) * rows + k] = height(i, k);
  return m;
}
