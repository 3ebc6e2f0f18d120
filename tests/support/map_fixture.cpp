/*
 * Writes a map fixture out as file bytes and builds a ready-made flat map. Header fields and posts
 * pass through one byte-wise writer, so neither the host's byte order nor struct padding reaches
 * the result.
 */
#include "support/map_fixture.h"

#include <cstring>

namespace {
// Lowest byte first: 0x1234 in 2 bytes is appended as 0x34, 0x12. Callers cast signed fields to
// the unsigned type of the same width.
void put_le(std::string& out, std::uint64_t value, int size) {
  for (int k = 0; k < size; ++k) out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}
void put_double(std::string& out, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  put_le(out, bits, 8);
}
}  // namespace

std::string MapFixture::header_bytes() const {
  std::string out;
  put_le(out, static_cast<std::uint32_t>(x_first), 4);
  put_le(out, static_cast<std::uint32_t>(x_last), 4);
  put_le(out, static_cast<std::uint32_t>(y_first), 4);
  put_le(out, static_cast<std::uint32_t>(y_last), 4);
  put_le(out, static_cast<std::uint16_t>(reserved1), 2);
  put_le(out, static_cast<std::uint16_t>(reserved2), 2);
  put_le(out, static_cast<std::uint32_t>(x_origin), 4);
  put_le(out, static_cast<std::uint32_t>(y_origin), 4);
  put_double(out, lon_origin);
  put_double(out, lat_origin);
  for (double c : coef) put_double(out, c);
  return out;
}

std::string MapFixture::bytes() const {
  std::string out = header_bytes();
  for (std::int16_t post : posts) put_le(out, static_cast<std::uint16_t>(post), 2);
  return out;
}

MapFixture flat_map(int nx, int ny, std::int16_t height) {
  MapFixture m;
  m.x_first = 0;
  // nx posts have nx - 1 gaps of 30 map units: 3 posts end at 60.
  m.x_last = 30 * (nx - 1);
  m.y_first = 0;
  m.y_last = 30 * (ny - 1);
  m.lon_origin = 120.0;
  m.lat_origin = 35.0;
  // lon = -1e-4 x (westward positive), lat = 1e-4 y; and back.
  const double k = 1e-4;
  // Entries 1 and 6 (-10000, 10000) undo entries 9 and 14 (-0.0001, 0.0001); change them together.
  double c[16] = {0, -1 / k, 0, 0, 0, 0, 1 / k, 0, 0, -k, 0, 0, 0, 0, k, 0};
  for (int i = 0; i < 16; ++i) m.coef[i] = c[i];
  // Internal units, 3 per gap: 11 columns are 30 wide, so coef[16] is -0.0015.
  const double width = 3.0 * (nx - 1), depth = 3.0 * (ny - 1);
  m.coef[16] = -k * (width / 2);   // target at the centre
  m.coef[17] = k * (depth / 2);
  m.coef[18] = -k * (width / 2);   // eye south of the map, above it
  m.coef[19] = -k * (depth / 2);
  m.coef[20] = 2000.0;
  m.posts.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), height);
  return m;
}
