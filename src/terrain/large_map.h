// Large map files: the header, its validation and the memory-mapped posts.
// Owns LargeMapHeader and the mapping; the layout is in docs/large-map.md.
// Messages are returned, never printed: the caller says them.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/numeric.h"

// The first eight bytes. Read as a map data file, they would give a grid of
// 23,980 columns, which the viewer refuses: no map data file it loads
// begins with them.
constexpr char large_map_magic[] = "RVLMAP1\n";
constexpr std::size_t large_map_magic_bytes = 8;
constexpr std::size_t large_map_header_bytes = 56;  // of this layout; a file's own may be more
constexpr i32 large_map_most_posts = 16384;         // per side
constexpr i32 large_map_most_spacing_m = 1000;
// Where the grid may lie: within this distance of the zone's central
// meridian and of the equator, where the conversions hold.
constexpr double large_map_most_easting_offset_m = 1000000;
constexpr double large_map_most_northing_m = 9500000;

struct LargeMapHeader {
  std::uint32_t header_bytes = large_map_header_bytes;  // posts begin here
  i32 columns = 0;         // posts west to east, 2..large_map_most_posts
  i32 rows = 0;            // posts south to north, 2..large_map_most_posts
  i32 spacing_m = 0;       // between neighbouring posts, whole metres, 1..1000
  int zone = 0;            // UTM zone, 1..60
  bool southern = false;   // the zone's southern-hemisphere frame (false northing 10,000 km)
  i32 west_easting = 0;    // easting of column 0, metres
  i32 south_northing = 0;  // northing of row 0, metres
  i32 target_column = 0;   // first view: the post looked at
  i32 target_row = 0;
  i32 eye_column = 0;      // first view: the post the eye stands over
  i32 eye_row = 0;
  i32 eye_height_ft = 0;   // first view: the eye above sea level, feet
};

// True when the bytes begin as a large map does; a map data file never does.
// `size` bytes are at hand; fewer than the eight first bytes are the whole
// file, which is a large map cut short there when they agree with them as
// far as they go (and not when there are none).
bool starts_as_large_map(const unsigned char* bytes, std::size_t size);

// Reads and checks the header from the file's first bytes (size of them
// available) against the file's whole length. Returns "" when the header
// is sound, else the message, which names the file and what is wrong.
std::string read_large_map_header(const unsigned char* bytes, std::size_t size,
                                  std::uint64_t file_bytes, const std::string& name,
                                  LargeMapHeader& header);

// The bytes the posts take: 2 * columns * rows.
std::uint64_t large_map_post_bytes(const LargeMapHeader& header);

// An open large map: the checked header and the posts, mapped read-only
// under the guard of terrain/mapping_guard.h. Opening reads the header
// alone; a post's page is read from the disk when a post on it is first
// asked for. Moves, never copies.
struct LargeMap {
  LargeMapHeader header;
  const unsigned char* posts = nullptr;  // column after column, south to north, 2 bytes each
  void* mapping = nullptr;               // the whole file, as mapped
  std::size_t mapped_bytes = 0;

  LargeMap() = default;
  LargeMap(LargeMap&& other) noexcept;
  LargeMap& operator=(LargeMap&& other) noexcept;
  LargeMap(const LargeMap&) = delete;
  LargeMap& operator=(const LargeMap&) = delete;
  ~LargeMap();
};

// Maps the file open on fd, checking its header: "" or the message, which
// names the file as `name`; on a message the map is left closed. The mapping
// outlives fd, which stays the caller's to close.
std::string map_large_map(int fd, LargeMap& map, const std::string& name);

// "" while the mapped file still holds all the map; else the message, which
// names the file as `name`: another program has shortened it since it was
// mapped (`file_bytes_now` is its length now), or a read of the posts found
// no data (shortened and grown again, or a page the disk could not give).
// Such posts read 0 (see terrain/mapping_guard.h) rather than ending the
// process; what is drawn from them is not the map.
std::string large_map_shortened(const LargeMap& map, std::uint64_t file_bytes_now, const std::string& name);

// Opens and maps the file, checking its header. Returns "" or the message,
// which names the file as `name` (the path itself unless given); on a
// message the map is left closed. A FIFO or a device is refused before it
// is read.
std::string open_large_map(const std::string& path, LargeMap& map, const std::string& name);
inline std::string open_large_map(const std::string& path, LargeMap& map) { return open_large_map(path, map, path); }

// Height of a post, metres. The caller keeps 0 <= column < columns and
// 0 <= row < rows (an assertion in debug builds).
inline i16 large_map_post(const LargeMap& map, i32 column, i32 row) {
  assert(column >= 0 && column < map.header.columns && row >= 0 && row < map.header.rows);
  const std::size_t index = static_cast<std::size_t>(column) * static_cast<std::size_t>(map.header.rows) +
                            static_cast<std::size_t>(row);
  const unsigned char* p = map.posts + 2 * index;
  return static_cast<i16>(static_cast<u16>(p[0] | (p[1] << 8)));
}
