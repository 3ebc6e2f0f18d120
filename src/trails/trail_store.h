// Trail store: a stream of 16-bit words in the memory region, directly behind
// the terrain grid, written once by the trail reader and read from the start
// at every drawing. Owns TrailStore.
#pragma once
#include "session/numeric.h"

struct TrailStore {
  i32 trail_start = 0;   // linear address of the first word
  i32 trail_cursor = 0;  // linear address of the next word to write or read
};
