// The memory region and the elevation grid in it: posts stored column after
// column from the region's base, each access computing its address afresh.
#include "terrain/terrain_grid.h"

#include <cassert>
#include <cstring>

#include "session/fatal_error.h"
#include "session/session.h"

void init_arena(FarArena& arena) {
  arena.bytes.assign(static_cast<std::size_t>(arena.arena_end - arena.arena_base), 0);
}

i16 arena_load16(const FarArena& arena, i32 address) {
  assert(address >= arena.arena_base && address + 2 <= arena.arena_end);
  i16 word;
  std::memcpy(&word, &arena.bytes[static_cast<std::size_t>(address - arena.arena_base)], sizeof word);
  return word;
}

void arena_store16(FarArena& arena, i32 address, i16 word) {
  assert(address >= arena.arena_base && address + 2 <= arena.arena_end);
  std::memcpy(&arena.bytes[static_cast<std::size_t>(address - arena.arena_base)], &word, sizeof word);
}

// A = arena_base + 2 * (ny * column + row), ny taken unsigned.
static i32 post_address(const Session& s, i16 column, i16 row) {
  const i32 ny = static_cast<u16>(s.map.ny);
  return s.arena.arena_base + 2 * (ny * column + row);
}

void grid_put(Session& s, i16 column, i16 row, i16 elevation) {
  const i32 address = post_address(s, column, row);
  if (address + 2 > s.arena.arena_end) {
    console_print(s, "\nthere is not enough memory\n");
    s.error_code = error_no_memory;
    fatal_error(s);
  }
  s.grid.grid_last = address;
  arena_store16(s.arena, address, elevation);
}

i16 grid_get(const Session& s, i16 column, i16 row) {
  assert(column >= 0 && column < s.map.nx && row >= 0 && row < s.map.ny);
  return arena_load16(s.arena, post_address(s, column, row));
}
