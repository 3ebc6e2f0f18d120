// Map data file writing and header reading for the converters.
#include "common/map_data_file.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "common/safe_output.h"

namespace {
// Appends the low size bytes of value, lowest first: 0x1234 in two bytes becomes 34 12. Callers
// cast signed fields to the unsigned type of the same width, so -1 in two bytes is FF FF.
void put_le(std::string& out, std::uint64_t value, int size) {
  for (int k = 0; k < size; ++k) out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}
// Copies the bit pattern instead of converting the number, so get_double gives back exactly the
// same value.
void put_double(std::string& out, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  put_le(out, bits, 8);
}
std::uint64_t get_le(const unsigned char* in, int size) {
  std::uint64_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = (value << 8) | in[k];
  return value;
}
i32 get_i32(const unsigned char* in) {
  return static_cast<i32>(static_cast<std::uint32_t>(get_le(in, 4)));
}
double get_double(const unsigned char* in) {
  const std::uint64_t bits = get_le(in, 8);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
}  // namespace

bool write_map_data_file(const std::string& path, const MapHeader& h,
                         const std::vector<i16>& posts, std::string& error) {
  std::string out;
  // The order of these writes is the file layout and must match the offsets in
  // read_map_data_header: bounds at 0, the reserved pair at 16, the origins at 20 and 28, the
  // coefficients from 44 up to 212.
  for (i32 v : {h.x_first, h.x_last, h.y_first, h.y_last}) put_le(out, static_cast<std::uint32_t>(v), 4);
  put_le(out, static_cast<std::uint16_t>(h.reserved1), 2);
  put_le(out, static_cast<std::uint16_t>(h.reserved2), 2);
  put_le(out, static_cast<std::uint32_t>(h.x_origin), 4);
  put_le(out, static_cast<std::uint32_t>(h.y_origin), 4);
  put_double(out, h.lon_origin);
  put_double(out, h.lat_origin);
  for (double c : h.coef) put_double(out, c);
  for (i16 post : posts) put_le(out, static_cast<std::uint16_t>(post), 2);

  return write_file_whole(path, out, "map data file", error);
}

bool read_map_data_header(const std::string& path, MapHeader& h, std::string& error) {
  // A regular file only: a FIFO would block and a device might never end.
  struct stat st;
  // A path that stat cannot find falls through to the open below, which reports it.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "map data file '" + path + "' is not a regular file";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  unsigned char in[map_header_bytes];
  if (!file.read(reinterpret_cast<char*>(in), map_header_bytes)) {
    error = file.is_open() ? "map data file '" + path + "' is shorter than its header"
                           : "cannot read map data file '" + path + "'";
    return false;
  }
  h.x_first = get_i32(in + 0);
  h.x_last = get_i32(in + 4);
  h.y_first = get_i32(in + 8);
  h.y_last = get_i32(in + 12);
  h.reserved1 = static_cast<i16>(static_cast<std::uint16_t>(get_le(in + 16, 2)));
  h.reserved2 = static_cast<i16>(static_cast<std::uint16_t>(get_le(in + 18, 2)));
  h.x_origin = get_i32(in + 20);
  h.y_origin = get_i32(in + 24);
  h.lon_origin = get_double(in + 28);
  h.lat_origin = get_double(in + 36);
  for (int k = 0; k < 21; ++k) h.coef[k] = get_double(in + 44 + 8 * k);

  // Sizes and bounds in 64 bits: a hostile header must not overflow here.
  const long long nx = (static_cast<long long>(h.x_last) - h.x_first) / 30 + 1;
  // Both ends count: bounds 0 and 300 give 300 / 30 + 1 = 11 posts.
  const long long ny = (static_cast<long long>(h.y_last) - h.y_first) / 30 + 1;
  // Must come before the narrowing to i16. On refusal h already holds the fields read, but nx, ny
  // and the area bounds are not set.
  if (nx < 1 || nx > max_grid_posts || ny < 1 || ny > max_grid_posts) {
    error = "map data file '" + path + "' has a grid the viewer refuses";
    return false;
  }
  h.nx = static_cast<i16>(nx);
  h.ny = static_cast<i16>(ny);
  // The subtraction is done in 64 bits because two i32 values can lie further apart than an i32
  // can hold. An x_first of 1500 with an origin of 1000 gives 50.0.
  h.area_x_min = static_cast<double>(static_cast<long long>(h.x_first) - h.x_origin) / 10.0;
  h.area_x_max = static_cast<double>(static_cast<long long>(h.x_last) - h.x_origin) / 10.0;
  h.area_y_min = static_cast<double>(static_cast<long long>(h.y_first) - h.y_origin) / 10.0;
  h.area_y_max = static_cast<double>(static_cast<long long>(h.y_last) - h.y_origin) / 10.0;
  return true;
}

std::string map_field_error(const std::string& path, const MapHeader& h) {
  // Longitudes a full turn either way and latitudes to the poles: anything
  // beyond is no place on the earth.
  const std::string prefix = "map data file '" + path + "': ";
  // The isfinite test is needed beside the range: a NaN compares false with > 360 and would pass.
  if (!std::isfinite(h.lon_origin) || std::fabs(h.lon_origin) > 360)
    return prefix + "its longitude origin is not a longitude";
  if (!std::isfinite(h.lat_origin) || std::fabs(h.lat_origin) > 90)
    return prefix + "its latitude origin is not a latitude";
  for (int k = 0; k < 21; ++k)
    if (!std::isfinite(h.coef[k]))
      return prefix + "its coefficient " + std::to_string(k + 1) + " of 21 is not a finite number";
  return "";
}

bool is_map_data_file(const std::string& path) {
  MapHeader h;
  std::string error;
  struct stat st;
  // The header is read first because it sets nx and ny. A grid of 11 by 21 needs 212 + 2 * 231 =
  // 674 bytes; one byte more or less and the file is not recognised.
  return read_map_data_header(path, h, error) && stat(path.c_str(), &st) == 0 &&
         st.st_size == map_header_bytes + 2LL * h.nx * h.ny;
}

// The first 16 coefficients are four groups of four, in the order x, y, longitude, latitude; the
// last five of the 21 are not used here.
GridTransform grid_transform_of(const MapHeader& h) {
  GridTransform t;
  for (int j = 0; j < 4; ++j) {
    t.to_x[j] = h.coef[j];
    t.to_y[j] = h.coef[4 + j];
    t.to_lon[j] = h.coef[8 + j];
    t.to_lat[j] = h.coef[12 + j];
  }
  return t;
}
