/*
 * Puts one input through the large map reader and returns the first broken expectation as text, or
 * an empty string. The bytes also go to a scratch file, so that parsing from memory can be
 * compared with opening by path. Input refused alike by both ends there; accepted input goes on to
 * limits, posts, coordinates and last a whole session. The limits come first because the loops
 * over the posts take their bounds from those fields.
 */
#include "support/large_map_fuzz_entry.h"

#include <cmath>

#include "support/fuzz_entries.h"
#include "support/session_runner.h"
#include "terrain/large_map.h"
#include "terrain/utm.h"

std::string fuzz_large_map(const std::string& bytes) {
  ScratchFolder folder;
  folder.write("fuzz.lmap", bytes);
  const std::string path = folder.file("fuzz.lmap");
  LargeMapHeader from_memory;
  const std::string said = read_large_map_header(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                 bytes.size(), bytes.size(), path, from_memory);
  LargeMap map;
  const std::string opened = open_large_map(path, map);
  if (said != opened) return "read from memory: '" + said + "', opened: '" + opened + "'";
  // The same refusal from both reads is a pass, as long as the failed open left no posts behind.
  if (!said.empty()) return map.posts ? "refused, yet mapped" : "";

  const LargeMapHeader& h = map.header;
  if (!starts_as_large_map(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
    return "sound, yet its first bytes are not a large map's";
  if (h.columns < 2 || h.columns > large_map_most_posts || h.rows < 2 || h.rows > large_map_most_posts ||
      h.spacing_m < 1 || h.spacing_m > large_map_most_spacing_m || h.zone < 1 || h.zone > 60 ||
      h.header_bytes + large_map_post_bytes(h) != bytes.size())
    return "sound, yet a field is past its limit";
  // Touches each post, so a mapping shorter than the grid shows up here. A 3 x 2 grid of 16-bit
  // posts can sum to at most 196608 either way.
  long long sum = 0;
  for (i32 i = 0; i < h.columns; ++i)
    for (i32 k = 0; k < h.rows; ++k) sum += large_map_post(map, i, k);
  if (std::llabs(sum) > 32768LL * h.columns * h.rows) return "posts beyond 16 bits";

  const double places[5][2] = {{0, 0}, {h.columns - 1.0, 0}, {0, h.rows - 1.0},
                               {h.columns - 1.0, h.rows - 1.0}, {h.columns / 2.0, h.rows / 2.0}};
  for (const auto& p : places) {
    double lon, lat, column, row;
    lonlat_of_grid(h, p[0], p[1], lon, lat);
    grid_of_lonlat(h, lon, lat, column, row);
    // Negated so that a NaN from either conversion fails as well.
    if (!(std::fabs(column - p[0]) < 1e-3 && std::fabs(row - p[1]) < 1e-3))
      return "post (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ") comes back at (" +
             std::to_string(column) + ", " + std::to_string(row) + ")";
  }
  // A sound map in a whole session: both drawings (the hidden-line one
  // builds the level of detail's block maxima) and their pages.
  return fuzz_map_file(bytes);
}
