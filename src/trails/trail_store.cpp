// Trail store: sequential 16-bit words behind the grid, one cursor for
// writing and reading. The store looks at no word; the reader keeps it below
// the end of the region.
#include "trails/trail_store.h"

#include "terrain/terrain_grid.h"

i32 trail_room(const FarArena& arena, const TrailStore& store) {
  if (store.trail_cursor >= arena.arena_end) return 0;
  return (arena.arena_end - store.trail_cursor) / 2;
}

// The cursor names a linear address of the region, the same memory the grid
// reaches through its own address split.
void trail_put(FarArena& arena, TrailStore& store, i16 word) {
  const i32 address = store.trail_cursor;
  store.trail_cursor = address + 2;
  arena_store16(arena, address, word);
}

i16 trail_get(const FarArena& arena, TrailStore& store) {
  const i32 address = store.trail_cursor;
  store.trail_cursor = address + 2;
  return arena_load16(arena, address);
}
