// The memory region and the elevation grid in it: posts stored column after
// column from the region's base, each access computing its address afresh.
#include "terrain/terrain_grid.h"

#include <cassert>
#include <cstring>

#include "base/fatal.h"

void init_arena(FarArena& arena) {
  arena.bytes.assign(static_cast<std::size_t>(arena.arena_end - arena.arena_base), 0);
}

void arena_store16(FarArena& arena, i32 address, i16 word) {
  assert(address >= arena.arena_base && address + 2 <= arena.arena_end);
  std::memcpy(&arena.bytes[static_cast<std::size_t>(address - arena.arena_base)], &word, sizeof word);
}

void grid_put(FarArena& arena, TerrainGrid& grid, const MapHeader& map, i16 column, i16 row, i16 elevation) {
  const i32 address = post_address(arena, map, column, row);
  if (address + 2 > arena.arena_end) raise_fatal(error_no_memory, "\nthere is not enough memory\n");
  grid.grid_last = address;
  arena_store16(arena, address, elevation);
}
