// GeoTIFF writer. The file is a little-endian TIFF: the 8-byte header, one
// directory of tags, the arrays the tags point to, then the pixels as one
// strip, top row first. The GeoTIFF part is three tags: the pixel size, the
// tie of pixel (0, 0)'s corner to the map, and the keys that name the
// coordinate system (projected, by EPSG code, cells as areas, metres).
#include "output/geotiff_writer.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "base/whole_file.h"

namespace {
enum TagType : std::uint16_t { tag_short = 3, tag_long = 4, tag_double = 12 };

// Where the parts of the header lie: the directory of 14 tags, then the
// pixel size, the tie point and the geo keys it points to.
constexpr std::uint32_t entries = 14;
constexpr std::uint32_t directory = 8;
constexpr std::uint32_t width_at = directory + 2 + 8;  // the value of the first entry
constexpr std::uint32_t height_at = width_at + 12;
constexpr std::uint32_t scale_at = directory + 2 + 12 * entries + 4;
constexpr std::uint32_t tie_at = scale_at + 3 * 8;
constexpr std::uint32_t keys_at = tie_at + 6 * 8;
constexpr std::uint32_t epsg_key_at = keys_at + 2 * 15;  // the value of the third key

struct Bytes {
  std::string out;
  void put(std::uint64_t value, int size) {
    for (int k = 0; k < size; ++k) out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
  }
  void put_double(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    put(bits, 8);
  }
  // A directory entry; `value` is the value itself when it fits in four
  // bytes, else the offset of the array.
  void entry(std::uint16_t tag, TagType type, std::uint32_t count, std::uint32_t value) {
    put(tag, 2);
    put(type, 2);
    put(count, 4);
    put(value, type == tag_short && count == 1 ? 2 : 4);
    if (type == tag_short && count == 1) put(0, 2);
  }
};

// Everything before the pixels: the header, the directory and its arrays.
std::string tiff_header(std::uint32_t w, std::uint32_t h, const GeoTiffPlacement& p) {
  const std::uint16_t geo_keys[] = {
      1, 1, 0, 4,         // key directory version 1.1.0, four keys
      1024, 0, 1, 1,      // model type: projected
      1025, 0, 1, 1,      // raster type: a pixel is an area
      3072, 0, 1, static_cast<std::uint16_t>(p.epsg),  // projected system by EPSG code
      3076, 0, 1, 9001,   // linear unit: metre
  };
  constexpr std::uint32_t key_count = sizeof geo_keys / sizeof geo_keys[0];
  constexpr std::uint32_t pixels_at = keys_at + 2 * key_count;
  Bytes b;
  b.out.reserve(pixels_at);
  b.out += "II";
  b.put(42, 2);
  b.put(directory, 4);
  // Tags in ascending order, as TIFF requires.
  b.put(entries, 2);
  b.entry(256, tag_long, 1, w);            // image width
  b.entry(257, tag_long, 1, h);            // image length
  b.entry(258, tag_short, 1, 8);           // bits per sample
  b.entry(259, tag_short, 1, 1);           // no compression
  b.entry(262, tag_short, 1, 1);           // 0 is black
  b.entry(273, tag_long, 1, pixels_at);    // strip offset
  b.entry(277, tag_short, 1, 1);           // one sample per pixel
  b.entry(278, tag_long, 1, h);            // all rows in one strip
  b.entry(279, tag_long, 1, w * h);        // strip byte count
  b.entry(284, tag_short, 1, 1);           // samples stored contiguously
  b.entry(339, tag_short, 1, 1);           // unsigned integers
  b.entry(33550, tag_double, 3, scale_at);  // model pixel scale
  b.entry(33922, tag_double, 6, tie_at);    // model tie point
  b.entry(34735, tag_short, key_count, keys_at);  // geo key directory
  b.put(0, 4);                                     // no further directory
  for (double v : {p.pixel_size, p.pixel_size, 0.0}) b.put_double(v);
  for (double v : {0.0, 0.0, 0.0, p.west, p.north, 0.0}) b.put_double(v);
  for (std::uint16_t k : geo_keys) b.put(k, 2);
  return b.out;
}

std::string tiff_bytes(int width, int height, const std::vector<unsigned char>& rows_from_south,
                       const GeoTiffPlacement& p) {
  const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
  std::string out = tiff_header(w, h, p);
  out.reserve(out.size() + static_cast<std::size_t>(w) * h);
  for (int row = height - 1; row >= 0; --row) {
    const auto* first = &rows_from_south[static_cast<std::size_t>(row) * w];
    out.append(reinterpret_cast<const char*>(first), w);
  }
  return out;
}

std::uint64_t read_le(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int k = size - 1; k >= 0; --k)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  return value;
}

double read_double(const std::string& bytes, std::size_t at) {
  const std::uint64_t bits = read_le(bytes, at, 8);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
}  // namespace

bool write_geotiff(const std::string& path, int width, int height, const std::vector<unsigned char>& rows_from_south,
                   const GeoTiffPlacement& placement, std::string& error) {
  if (width <= 0 || height <= 0 ||
      rows_from_south.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    error = "there is no raster to write";
    return false;
  }
  const std::string bytes = tiff_bytes(width, height, rows_from_south, placement);

  // Whole or not at all: a failed write leaves the file there was.
  return write_whole_file(path, bytes, error);
}

bool is_written_geotiff(const std::string& path) {
  // The header's length does not depend on its values: that of any raster.
  const std::size_t header_size = tiff_header(1, 1, {}).size();
  std::ifstream in(path, std::ios::binary);
  std::string head(header_size, '\0');
  if (!in.read(&head[0], static_cast<std::streamsize>(header_size))) return false;
  // The values the header holds, then the header this writer makes of them.
  const auto w = static_cast<std::uint32_t>(read_le(head, width_at, 4));
  const auto h = static_cast<std::uint32_t>(read_le(head, height_at, 4));
  GeoTiffPlacement p;
  p.pixel_size = read_double(head, scale_at);
  p.west = read_double(head, tie_at + 3 * 8);
  p.north = read_double(head, tie_at + 4 * 8);
  p.epsg = static_cast<int>(read_le(head, epsg_key_at, 2));
  if (tiff_header(w, h, p) != head) return false;
  // Exactly the pixels the header announces follow.
  in.seekg(0, std::ios::end);
  return static_cast<std::uint64_t>(in.tellg()) == header_size + static_cast<std::uint64_t>(w) * h;
}
