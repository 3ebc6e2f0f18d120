// Where each trail of the trail data file begins in the trail store, and the
// name the file gives it. The store's words cannot tell two trails from two
// pieces of one trail (both are "2 1 colour"), so the reader notes here
// where every trail starts. Written once by the trail reader, read by the
// trail profile.
#pragma once
#include <string>
#include <vector>

#include "base/numeric.h"

struct TrailEntry {
  i32 first_word = 0;  // linear address of the trail's first piece-start word
  std::string name;    // from a "; name: ..." comment before the trail, "" without one
  // Linear addresses, ascending, of the X words of points that follow a
  // stretch off the map inside one piece: when the point before the trail
  // left the map was dropped, the reader opens no new piece on its return.
  std::vector<i32> gaps;
};

struct TrailIndex {
  std::vector<TrailEntry> trails;  // in the file's order; empty until the reader runs
};

// Longest trail name kept, in bytes: a name beyond it is cut there (at a
// character boundary), so a hostile comment line cannot fill the memory.
constexpr std::size_t trail_name_limit = 80;
