/*
 * Builds a large map file in memory, header first and then the posts as 16-bit values, and hands
 * the bytes to write_file_whole in one piece. Numbers go out low byte first whatever the machine's
 * own byte order. To recognise such a file it runs the reader itself instead of checking the magic
 * alone.
 */
#include "common/large_map_file.h"

#include <cstdint>

#include "common/safe_output.h"

namespace {
void put_le(std::string& out, std::uint64_t value, int size) {
  for (int k = 0; k < size; ++k) out.push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}
}  // namespace

std::string large_map_header_bytes_of(const LargeMapHeader& h) {
  std::string out(large_map_magic, large_map_magic_bytes);
  put_le(out, large_map_header_bytes, 4);
  put_le(out, static_cast<std::uint32_t>(h.columns), 4);
  put_le(out, static_cast<std::uint32_t>(h.rows), 4);
  put_le(out, static_cast<std::uint32_t>(h.spacing_m), 4);
  put_le(out, static_cast<std::uint32_t>(h.zone), 1);
  out.push_back(h.southern ? 'S' : 'N');
  // Two zero bytes fill the zone byte and the hemisphere letter up to four.
  put_le(out, 0, 2);
  for (i32 v : {h.west_easting, h.south_northing, h.target_column, h.target_row, h.eye_column,
                h.eye_row, h.eye_height_ft})
    put_le(out, static_cast<std::uint32_t>(v), 4);
  return out;
}

bool write_large_map(const std::string& path, const LargeMapHeader& h, const std::vector<i16>& posts,
                     std::string& error) {
  std::string out = large_map_header_bytes_of(h);
  out.reserve(out.size() + 2 * posts.size());
  for (i16 post : posts) put_le(out, static_cast<std::uint16_t>(post), 2);
  return write_file_whole(path, out, "large map", error);
}

bool is_large_map_file(const std::string& path) {
  LargeMap map;
  return open_large_map(path, map).empty();
}
