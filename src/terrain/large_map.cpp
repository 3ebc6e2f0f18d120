// Large map reading: the header field by field (little-endian, whatever the
// host), the checks on it in the order docs/large-map.md lists them, and
// the read-only mapping of the whole file.
#include "terrain/large_map.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "terrain/mapping_guard.h"
#include "terrain/utm.h"

namespace {
// Works from the highest byte down, so the byte order of the host plays no part: the bytes 01 02
// give 0x0201, which is 513. More than 8 bytes would push the top ones out of the value.
std::uint64_t get_le(const unsigned char* in, int size) {
  std::uint64_t value = 0;
  for (int k = size - 1; k >= 0; --k) value = (value << 8) | in[k];
  return value;
}
std::uint32_t get_u32(const unsigned char* in) { return static_cast<std::uint32_t>(get_le(in, 4)); }
// The same 32 bits taken as signed: four bytes FF give -1, so eastings and northings may be
// negative in the file.
i32 get_i32(const unsigned char* in) { return static_cast<i32>(get_u32(in)); }

// The sign goes on last, so it never counts as a digit. 1234567 gets a comma at 4, then one at 1,
// and becomes 1,234,567; three digits or fewer stay as they are.
std::string thousands(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return (value < 0 ? "-" : "") + digits;
}

std::string byte_count(std::uint64_t bytes) {
  return thousands(static_cast<long long>(bytes)) + (bytes == 1 ? " byte" : " bytes");
}

std::string post_place(i32 column, i32 row) {
  return "column " + std::to_string(column) + ", row " + std::to_string(row);
}
}  // namespace

bool starts_as_large_map(const unsigned char* bytes, std::size_t size) {
  const std::size_t compared = std::min(size, large_map_magic_bytes);
  // Comparing no bytes counts as equal in memcmp, so an empty input needs the test on compared.
  return compared > 0 && std::memcmp(bytes, large_map_magic, compared) == 0;
}

std::uint64_t large_map_post_bytes(const LargeMapHeader& h) {
  // Both counts must have passed their check, since a negative one would turn into a huge unsigned
  // number. The largest grid, 16,384 by 16,384, takes 536,870,912 bytes.
  return 2 * static_cast<std::uint64_t>(h.columns) * static_cast<std::uint64_t>(h.rows);
}

// Fills h as it goes and returns at the first check that fails, so after a message h may be half
// filled and must not be used. The order matters: the extent, the corners and the expected length
// are worked out from counts, spacing and zone that earlier steps have bounded.
std::string read_large_map_header(const unsigned char* bytes, std::size_t size,
                                  std::uint64_t file_bytes, const std::string& name,
                                  LargeMapHeader& h) {
  const std::string file = "large map '" + name + "'";
  // 1. The first bytes; a file that ends inside them, but agrees with them
  // as far as it goes, is a truncated large map.
  const std::size_t first = size < large_map_magic_bytes ? size : large_map_magic_bytes;
  // The second condition refuses a short read of a longer file: 3 matching bytes out of 100 prove
  // nothing, while a file of just those 3 bytes goes on to the truncation message. So does an
  // empty file.
  if (std::memcmp(bytes, large_map_magic, first) != 0 ||
      (first < large_map_magic_bytes && file_bytes > first))
    return "'" + name + "' is not a large map: it does not begin with the large map's first bytes";
  // 2. The fixed part of the header.
  if (file_bytes < large_map_header_bytes || size < large_map_header_bytes)
    return file + " is truncated: " + byte_count(file_bytes) + ", shorter than its header of " +
           std::to_string(large_map_header_bytes);
  // All 56 bytes are at hand from here on, which the fixed offsets below rely on.
  h = LargeMapHeader{};
  h.header_bytes = get_u32(bytes + 8);
  // Counts are unsigned in the file; they become i32 once checked.
  const std::uint32_t columns = get_u32(bytes + 12), rows = get_u32(bytes + 16);
  h.spacing_m = get_i32(bytes + 20);
  h.zone = bytes[24];
  // Kept as the raw byte because southern is false for anything but 'S', and the check further
  // down must still tell 'N' from a wrong value.
  const unsigned char hemisphere = bytes[25];
  h.southern = hemisphere == 'S';
  // Bytes 26 and 27 are passed over without being read.
  h.west_easting = get_i32(bytes + 28);
  h.south_northing = get_i32(bytes + 32);
  h.target_column = get_i32(bytes + 36);
  h.target_row = get_i32(bytes + 40);
  h.eye_column = get_i32(bytes + 44);
  h.eye_row = get_i32(bytes + 48);
  h.eye_height_ft = get_i32(bytes + 52);

  // 3. The header's own size.
  if (h.header_bytes < large_map_header_bytes)
    return file + " gives its header as " + byte_count(h.header_bytes) + ": it takes at least " +
           std::to_string(large_map_header_bytes);
  // 4. Sizes, spacing, zone.
  for (const auto& [count, what] : {std::pair{columns, "columns"}, std::pair{rows, "rows"}})
    if (count < 2 || count > static_cast<std::uint32_t>(large_map_most_posts))
      return file + " has " + thousands(count) + " " + what + " of posts: 2 to " +
             thousands(large_map_most_posts) + " allowed";
  h.columns = static_cast<i32>(columns);
  h.rows = static_cast<i32>(rows);
  if (h.spacing_m < 1 || h.spacing_m > large_map_most_spacing_m)
    return file + " has a post spacing of " + thousands(h.spacing_m) + " m: 1 to " +
           thousands(large_map_most_spacing_m) + " m allowed";
  if (h.zone < 1 || h.zone > 60)
    return file + " is in UTM zone " + std::to_string(h.zone) + ": 1 to 60 allowed";
  if (hemisphere != 'N' && hemisphere != 'S')
    return file + " has hemisphere byte " + std::to_string(hemisphere) + ": 'N' or 'S' allowed";
  // 5. Where the grid lies.
  const long long east = h.west_easting + static_cast<long long>(h.spacing_m) * (h.columns - 1);
  const long long equator = h.southern ? 10000000 : 0;
  // Metres from the equator, negative to the south: a northing of 9,000,000 in the southern frame
  // becomes -1,000,000.
  const long long south = h.south_northing - equator;
  const long long north = south + static_cast<long long>(h.spacing_m) * (h.rows - 1);
  const double centre = 500000;
  // Allows eastings from -500,000 to 1,500,000. One test per side is enough, since a positive
  // spacing puts east beyond west_easting.
  if (h.west_easting < centre - large_map_most_easting_offset_m ||
      static_cast<double>(east) > centre + large_map_most_easting_offset_m)
    return file + " reaches from easting " + thousands(h.west_easting) + " to " + thousands(east) +
           " m: its grid lies within 1,000 km of the zone's central meridian (easting 500,000)";
  if (static_cast<double>(south) < -large_map_most_northing_m ||
      static_cast<double>(north) > large_map_most_northing_m)
    return file + " reaches from northing " + thousands(h.south_northing) + " to " +
           thousands(north + equator) + " m: its grid lies within 9,500 km of the equator";
  // 5. Nor across the antimeridian: the longitudes of the conversion run on
  // past 180 degrees there, where a place is typed on the other side. A
  // UTM grid's farthest longitudes east and west lie at its corners.
  double lon_lo = std::numeric_limits<double>::infinity(), lon_hi = -lon_lo;
  for (const i32 column : {0, h.columns - 1})
    for (const i32 row : {0, h.rows - 1}) {
      double lon, lat;
      lonlat_of_grid(h, column, row, lon, lat);
      lon_lo = std::min(lon_lo, lon);
      lon_hi = std::max(lon_hi, lon);
    }
  // Exactly 180 still passes. Zone 60, centred on 177 degrees east, can fail on lon_hi, and zone 1
  // on lon_lo.
  if (lon_lo < -180 || lon_hi > 180) {
    char range[96];
    std::snprintf(range, sizeof range, "%.4f to %.4f", lon_lo, lon_hi);
    return file + " reaches across the antimeridian: its corners lie at longitudes " + range +
           " degrees east; a large map lies on one side of 180 degrees";
  }
  // 6. The first view on the grid.
  const auto on_grid = [&](i32 column, i32 row) {
    return column >= 0 && column < h.columns && row >= 0 && row < h.rows;
  };
  if (!on_grid(h.target_column, h.target_row))
    return file + " puts its first target at " + post_place(h.target_column, h.target_row) +
           ", off its grid";
  if (!on_grid(h.eye_column, h.eye_row))
    return file + " puts its first eye at " + post_place(h.eye_column, h.eye_row) + ", off its grid";
  // 7. The file's length: the header and exactly the posts it announces.
  const std::uint64_t wanted = h.header_bytes + large_map_post_bytes(h);
  if (file_bytes != wanted)
    return file + (file_bytes < wanted ? " is truncated: " : " is too long: ") +
           thousands(static_cast<long long>(file_bytes)) + " bytes, where its header and its " +
           thousands(h.columns) + " x " + thousands(h.rows) + " posts take " +
           thousands(static_cast<long long>(wanted));
  return "";
}

namespace {
// The guard is lifted while the address range still belongs to this map; after munmap the system
// may hand it to another mapping. The fields are left as they were, so a caller that keeps the
// object must overwrite them.
void unmap(LargeMap& map) {
  if (!map.mapping) return;
  unguard_mapping(map.mapping);
  munmap(map.mapping, map.mapped_bytes);
}
}  // namespace

// The member initializers run first, so the assignment finds a null mapping and has nothing to
// release.
LargeMap::LargeMap(LargeMap&& other) noexcept { *this = std::move(other); }

// Releases its own mapping, then takes the other's and leaves null there, so that only one
// destructor unmaps it. Without the self test, a move onto itself would unmap the posts it is to
// keep.
LargeMap& LargeMap::operator=(LargeMap&& other) noexcept {
  if (this != &other) {
    unmap(*this);
    header = other.header;
    posts = std::exchange(other.posts, nullptr);
    mapping = std::exchange(other.mapping, nullptr);
    mapped_bytes = std::exchange(other.mapped_bytes, 0);
  }
  return *this;
}

LargeMap::~LargeMap() { unmap(*this); }

// Works on local variables and fills map only once the header check and the mapping have both
// succeeded, so each early return leaves it closed.
std::string map_large_map(int fd, LargeMap& map, const std::string& name) {
  // Releases whatever map was open before.
  map = LargeMap{};
  const std::string file = "large map '" + name + "'";
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return file + " is not a regular file";
  unsigned char head[large_map_header_bytes];
  std::size_t got = 0;
  // A read may bring fewer bytes than asked for, or be interrupted by a signal, so it goes on
  // until the header is full. At the end of the file or on an error it stops, and the header check
  // judges the bytes that came. pread leaves the descriptor's own position alone.
  while (got < sizeof head) {
    const ssize_t n = pread(fd, head + got, sizeof head - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  const std::uint64_t file_bytes = static_cast<std::uint64_t>(st.st_size);
  LargeMapHeader header;
  std::string problem = read_large_map_header(head, got, file_bytes, name, header);
  // Can only be true where size_t is narrower than 64 bits; there the cast for mmap would cut the
  // length.
  if (problem.empty() && file_bytes > std::numeric_limits<std::size_t>::max())
    problem = file + " is larger than this build can map";
  void* mapping = MAP_FAILED;
  if (problem.empty()) {
    mapping = mmap(nullptr, static_cast<std::size_t>(file_bytes), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapping == MAP_FAILED) problem = "cannot map " + file + ": " + std::strerror(errno);
  }
  if (!problem.empty()) return problem;
  // Comes before posts is set, so no post is read through the map without the guard.
  guard_mapping(mapping, static_cast<std::size_t>(file_bytes));
  map.header = header;
  map.mapping = mapping;
  map.mapped_bytes = static_cast<std::size_t>(file_bytes);
  // The posts start after the header's announced size, not after the 56 bytes known here.
  map.posts = static_cast<const unsigned char*>(mapping) + header.header_bytes;
  return "";
}

std::string large_map_shortened(const LargeMap& map, std::uint64_t file_bytes_now, const std::string& name) {
  // A closed map has nothing to lose, and a file that has grown still holds all its posts. The
  // guard is asked only when the length alone shows no loss.
  if (!map.mapping || (file_bytes_now >= map.mapped_bytes && !mapping_lost_file(map.mapping))) return "";
  // Its length as it was, yet a read failed: shortened and grown again, or
  // a page the system could not read from the disk.
  if (file_bytes_now >= map.mapped_bytes)
    return "large map '" + name + "' could not be read while open: a read of its posts found no data";
  const LargeMapHeader& h = map.header;
  return "large map '" + name + "' was shortened while open: " + thousands(static_cast<long long>(file_bytes_now)) +
         " bytes, where its header and its " + thousands(h.columns) + " x " + thousands(h.rows) + " posts take " +
         thousands(static_cast<long long>(map.mapped_bytes));
}

std::string open_large_map(const std::string& path, LargeMap& map, const std::string& name) {
  // Done before opening, so that a failed open also leaves the map closed.
  map = LargeMap{};
  // Not blocking: a FIFO opened here is refused by map_large_map instead of
  // waiting for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot open large map '" + name + "': " + std::strerror(errno);
  // The message is held until the descriptor is closed, which happens on success and failure
  // alike.
  const std::string problem = map_large_map(fd, map, name);
  close(fd);
  return problem;
}
