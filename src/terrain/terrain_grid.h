// The memory region for the large data and the elevation grid, its first
// occupant. Owns FarArena and TerrainGrid; the trail store lives behind the
// grid in the same region but is managed in trails/.
#pragma once
#include <cassert>
#include <cstring>
#include <vector>

#include "base/numeric.h"
#include "terrain/large_map.h"
#include "terrain/map_header.h"

// The region is addressed by linear address, as on the machine the viewer
// was first laid out for: the base and end below give the 513,177 bytes of
// its worked layout, so error 6 and the trail store's limit follow from it.
struct FarArena {
  i32 arena_base = 142183;          // linear address of the first byte
  i32 arena_end = 655360;           // first address past the region
  std::vector<unsigned char> bytes; // arena_end - arena_base bytes, zeroed
};

struct TerrainGrid {
  i32 grid_last = 0;  // address of the post stored last; 0 until one is stored
};

// Allocates the region (zero-filled). Called once at start-up.
void init_arena(FarArena& arena);

// Stores one post of the grid whose size the header gives and notes it in
// grid_last; raises fatal error 6 when it does not fit in the region.
void grid_put(FarArena& arena, TerrainGrid& grid, const MapHeader& map, i16 column, i16 row, i16 elevation);

// Reads and writes 16-bit words of the region by linear address; the trail
// store uses them too.
inline i16 arena_load16(const FarArena& arena, i32 address) {
  assert(address >= arena.arena_base && address + 2 <= arena.arena_end);
  i16 word;
  std::memcpy(&word, &arena.bytes[static_cast<std::size_t>(address - arena.arena_base)], sizeof word);
  return word;
}
void arena_store16(FarArena& arena, i32 address, i16 word);

// Where a post lives: arena_base + 2 * (ny * column + row), ny taken
// unsigned. The trail store begins right behind the last post.
inline i32 post_address(const FarArena& arena, const MapHeader& map, i16 column, i16 row) {
  const i32 ny = static_cast<u16>(map.ny);
  return arena.arena_base + 2 * (ny * column + row);
}

// Elevation of a post, map units, wherever the map keeps it. The caller keeps 0 <= column < nx and
// 0 <= row < ny (checked by an assertion in debug builds). Inline: the
// drawings read every post through it.
inline i16 grid_get(const FarArena& arena, const MapHeader& map, i16 column, i16 row) {
  assert(column >= 0 && column < map.nx && row >= 0 && row < map.ny);
  // A large map's posts are read through its mapping, never copied.
  if (map.large) return large_map_post(*map.large, column, row);
  return arena_load16(arena, post_address(arena, map, column, row));
}
