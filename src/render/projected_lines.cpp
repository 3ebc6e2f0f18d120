// Projected lines: one store of every sampled point of the drawing, lines
// taken in order from one counter by the helpers and by the clipper's own
// thread, each line published with a flag once it is made.
#include "render/projected_lines.h"

#include <algorithm>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "base/cores.h"
#include "render/horizon.h"
#include "render/projection.h"
#include "render/scan_lines.h"
#include "render/view_quadrant.h"
#include "view/view_geometry.h"

namespace {
// Below this many sampled points a drawing takes well under a millisecond:
// starting threads would cost more than they save.
constexpr long points_per_helper = 20000;
constexpr int most_helpers = 3;
}  // namespace

int helpers_for(const DrawingRecords& d) {
  if (d.helper_threads >= 0) return d.helper_threads;
  const int step = d.view.step;
  const long points = static_cast<long>((d.quadrant.scan_line_count - 1) / step + 1) *
                      static_cast<long>((d.quadrant.scan_point_count - 1) / step + 1);
  const int cores = usable_cores();
  return static_cast<int>(std::min<long>({points / points_per_helper, most_helpers, std::max(cores - 1, 0)}));
}

ProjectedLines::ProjectedLines(const DrawingRecords& records, int helper_count) : d(records) {
  scan_line_walk(d.quadrant, d.map, 0);  // the quadrant's check, on this thread
  plan = plan_drawn_lines(d.quadrant, d.map, d.view, d.field_half_width, d.detail != nullptr);
  count = static_cast<int>(plan.size());
  std::size_t all = 0;
  for (const DrawnLine& l : plan) {
    starts.push_back(all);
    all += static_cast<std::size_t>(l.samples);
  }
  ProjectedStore& store = d.scan.projected;
  // Grown when a larger drawing needs it, never shrunk.
  if (store.room < all) {
    for (std::unique_ptr<i16[]>* v : {&store.sx, &store.sy, &store.dist}) v->reset(new i16[all]);
    store.room = all;
  }
  sx = store.sx.get(), sy = store.sy.get(), dist = store.dist.get();
  ready.reset(new std::atomic<bool>[static_cast<std::size_t>(count)]);
  for (int k = 0; k < count; ++k) ready[k].store(false, std::memory_order_relaxed);
  // A thread the system refuses leaves its share to the others and to the
  // clipper's own thread.
  for (int h = 0; h < helper_count; ++h) {
    try {
      helpers.emplace_back([this] { help(); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

ProjectedLines::~ProjectedLines() {
  stopping.store(true, std::memory_order_relaxed);
  for (std::thread& helper : helpers) helper.join();
}

void ProjectedLines::make(int k) {
  const std::size_t at = starts[static_cast<std::size_t>(k)];
  const DrawnLine& drawn = plan[static_cast<std::size_t>(k)];
  const int samples = drawn.samples, step = drawn.stride;
  const ScanLineWalk walk = scan_line_walk(d.quadrant, d.map, static_cast<i16>(drawn.line));
  // Past the base stride, the highest posts around each sample (level of detail, step 4).
  const DetailLevels* coarse = drawn.stride > d.view.step ? d.detail : nullptr;
  // Each thread's own line of points, kept from line to line.
  thread_local std::vector<float> points;
  points.resize(3 * static_cast<std::size_t>(samples));
  float* x = points.data();
  float* y = x + samples;
  float* z = y + samples;
  read_scan_posts(d, walk, {drawn.first, step, samples}, {x, y, z}, coarse);
  project_points_hidden(d.basis, d.view, d.field_half_width, samples, {x, y, z}, {&sx[at], &sy[at], &dist[at]});
  ready[k].store(true, std::memory_order_release);
}

bool ProjectedLines::take_and_make() {
  const int k = next_untaken.fetch_add(1, std::memory_order_relaxed);
  if (k >= count) return false;
  make(k);
  return true;
}

void ProjectedLines::help() {
  while (!stopping.load(std::memory_order_relaxed) && take_and_make()) {
  }
}

LinePoints ProjectedLines::line(int k) {
  // Work on the lines still untaken rather than wait; once all are taken,
  // the one needed is in a helper's hands and comes soon.
  while (!ready[k].load(std::memory_order_acquire)) {
    if (!take_and_make()) std::this_thread::yield();
  }
  const std::size_t at = starts[static_cast<std::size_t>(k)];
  return {&sx[at], &sy[at], &dist[at]};
}
