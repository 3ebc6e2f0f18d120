// The scan lines of one hidden-line drawing, nearest first, filled and
// projected ahead of the horizon clipper. The lines do not depend on each
// other, so helper threads work through them while the clipper, which must
// take them in order, draws; it only ever waits for the line it needs next.
// Owns ProjectedLines; reads the grid, the view and the basis, which nothing
// changes while a drawing runs.
#pragma once
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "base/numeric.h"
#include "render/detail_levels.h"
#include "render/drawing.h"
#include "render/horizon.h"

// How many helper threads a drawing of d takes: d.helper_threads, or when
// that is negative as many as pay off for the size of the grid (none for a
// small one).
int helpers_for(const DrawingRecords& d);

struct ProjectedLines {
  // Readies the lines of the drawing d (quadrant and basis already chosen)
  // and starts `helpers` threads on them. A quadrant outside 1..4 raises
  // fatal error 5 here, before any helper starts.
  ProjectedLines(const DrawingRecords& d, int helpers);
  ~ProjectedLines();  // stops the helpers after the line each has in hand
  ProjectedLines(const ProjectedLines&) = delete;
  ProjectedLines& operator=(const ProjectedLines&) = delete;

  // Line k (0 = nearest), filled and projected: made here if no helper has
  // taken it yet, waited for if one has.
  LinePoints line(int k);

  std::vector<DrawnLine> plan;  // the lines of the drawing, nearest the eye's side first, their strides and samples
  int count = 0;                // lines in the plan

 private:
  void make(int k);   // reads and projects line k
  void help();        // a helper's loop
  bool take_and_make();  // makes the next line nobody has taken; false when none is left

  const DrawingRecords& d;
  std::vector<std::size_t> starts;  // where line k's points begin in the store
  i16 *sx, *sy, *dist;      // d.scan.projected's, every line's samples of each
  std::unique_ptr<std::atomic<bool>[]> ready;  // line k is made
  std::atomic<int> next_untaken{0};
  std::atomic<bool> stopping{false};
  std::vector<std::thread> helpers;
};
