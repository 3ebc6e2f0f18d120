// Trail store: a stream of 16-bit words in the memory region, directly behind
// the terrain grid, written once by the trail reader and read from the start
// at every drawing. Owns TrailStore; the words' meaning is the reader's and
// the drawing's business.
#pragma once
#include "base/numeric.h"

struct FarArena;

struct TrailStore {
  i32 trail_start = 0;   // linear address of the first word
  i32 trail_cursor = 0;  // linear address of the next word to write or read
};

// Words that still fit between the cursor and the end of the region.
i32 trail_room(const FarArena& arena, const TrailStore& store);

// Writes a word at the cursor and advances it. The caller has made sure
// through trail_room that the word lies below the end of the region.
void trail_put(FarArena& arena, TrailStore& store, i16 word);

// Reads the word at the cursor and advances it.
i16 trail_get(const FarArena& arena, TrailStore& store);
