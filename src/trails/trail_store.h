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
  bool wide = false;     // a large map's store: each point's X and Y in two words each; false at the start
};

// A map data file is at most some 32 km across, and a point's X and Y are
// one word each, the metres east and north of the area's south-west corner.
// A large map reaches far beyond 16 bits, so its store (wide) splits each
// into a low word, 3 + metres % wide_span, which is never the 0 or 2 that
// mark the store's end and a piece's end, and a high word, metres /
// wide_span, stored after the point's height.
constexpr i32 wide_span = 30000;
inline i16 wide_low(i32 metres) { return static_cast<i16>(3 + metres % wide_span); }
inline i16 wide_high(i32 metres) { return static_cast<i16>(metres / wide_span); }
inline i32 wide_metres(i16 low, i16 high) { return high * wide_span + low - 3; }

// Words that still fit between the cursor and the end of the region.
i32 trail_room(const FarArena& arena, const TrailStore& store);

// Writes a word at the cursor and advances it. The caller has made sure
// through trail_room that the word lies below the end of the region.
void trail_put(FarArena& arena, TrailStore& store, i16 word);

// Reads the word at the cursor and advances it.
i16 trail_get(const FarArena& arena, TrailStore& store);
