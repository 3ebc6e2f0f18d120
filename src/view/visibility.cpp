// Whole-map visibility. Every post's line of sight is sampled exactly as
// line_of_sight samples it; what makes it fast is leaving out, without
// looking, the samples that cannot be blocked:
//   1. samples where the line runs above the map's highest post;
//   2. runs of samples that pass above the highest post near them: three
//      maps of "highest post within r posts" (shared by all the rays) let a
//      run of 64, then 16, then 4 samples be passed over with one look-up,
//      and only a run that fails is looked at more closely;
//   3. each ray stops at its first blocked sample;
//   4. the rows of the map are shared out among the machine's cores.
#include "view/visibility.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/cores.h"

namespace {
// A run is passed over only when the line clears the nearby maximum by this
// much (metres): the bilinear surface can exceed its highest corner by the
// rounding of a blend, some 1e-12 m, and the line's own samples round too.
constexpr double clearance = 1e-6;

constexpr int level_count = 3;
constexpr int run_length[level_count] = {4, 16, 64};  // samples per run, finest first

// Samples of one run lie within (length - 1) / 2 posts of its first sample
// on each axis (steps are at most half a post), and the surface there reads
// the posts one beyond; one more post absorbs the rounding of the positions.
constexpr int run_radius(int length) { return (length - 1 + 1) / 2 + 2; }

// Highest post within `radius` posts (Chebyshev) of every post, or a little
// more near the map's edges: an upper bound is all the runs need.
struct NearbyMaximum {
  int radius = 0;
  std::vector<i16> height;  // metres, [row * nx + column]
};

// Running maximum over windows of 2r + 1 along one line of n values (van
// Herk / Gil-Werman): maxima from each block's start and to each block's
// end give any window's maximum in two look-ups.
void window_maximum(const i16* in, i16* out, int n, int stride, int r, std::vector<i16>& from_start,
                    std::vector<i16>& to_end) {
  const int w = 2 * r + 1;
  from_start.resize(static_cast<std::size_t>(n));
  to_end.resize(static_cast<std::size_t>(n));
  auto at = [&](int x) { return in[static_cast<std::ptrdiff_t>(x) * stride]; };
  for (int block = 0; block < n; block += w) {
    const int last = std::min(block + w, n) - 1;
    i16 high = at(block);
    for (int x = block; x <= last; ++x) from_start[static_cast<std::size_t>(x)] = high = std::max(high, at(x));
    high = at(last);
    for (int x = last; x >= block; --x) to_end[static_cast<std::size_t>(x)] = high = std::max(high, at(x));
  }
  for (int x = 0; x < n; ++x) {
    // A window cut short by the line's ends may lie in one block; to_end of
    // its first value then reaches past it, which only raises the bound.
    const int lo = std::max(0, x - r), hi = std::min(n - 1, x + r);
    out[static_cast<std::ptrdiff_t>(x) * stride] =
        std::max(to_end[static_cast<std::size_t>(lo)], from_start[static_cast<std::size_t>(hi)]);
  }
}

NearbyMaximum nearby_maximum(const HeightField& f, int radius) {
  NearbyMaximum m;
  m.radius = radius;
  std::vector<i16> rows(f.heights.size());
  m.height.resize(f.heights.size());
  std::vector<i16> from_start, to_end;
  for (int row = 0; row < f.ny; ++row) {
    const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(f.nx);
    window_maximum(&f.heights[at], &rows[at], f.nx, 1, radius, from_start, to_end);
  }
  for (int column = 0; column < f.nx; ++column) {
    window_maximum(&rows[static_cast<std::size_t>(column)], &m.height[static_cast<std::size_t>(column)], f.ny,
                   f.nx, radius, from_start, to_end);
  }
  return m;
}

// `curved`: the lines have a drop (sight_samples with a curvature), which
// only lowers the terrain, so the bounds below hold with it too; chosen
// once for the whole map, so the flat test costs what it always did.
template <bool curved>
struct RayWalker {
  const HeightField& f;
  const NearbyMaximum* levels;  // level_count maps, finest first
  double curvature;             // as for sight_samples

  // True when the line clears everything near samples k0..k1 of a run at
  // `level`, judged from its first sample's surroundings.
  bool run_clears(const SightSamples& s, int level, std::int64_t k0, std::int64_t k1) const {
    double column, row, height, c_end, r_end, height_end;
    sample_at(s, k0, column, row, height);
    sample_at(s, k1, c_end, r_end, height_end);
    // The first sample lies within one step of the map, so its post is one
    // of the map's after clamping, and the window still covers the run.
    const int i = std::clamp(static_cast<int>(std::floor(column)), 0, f.nx - 1);
    const int j = std::clamp(static_cast<int>(std::floor(row)), 0, f.ny - 1);
    const double nearby = levels[level].height[static_cast<std::size_t>(post_index(f, i, j))];
    return std::min(height, height_end) > nearby + clearance;
  }

  // False as soon as a sample among k0..k1 is blocked.
  bool clear(const SightSamples& s, int level, std::int64_t k0, std::int64_t k1) const {
    const std::int64_t length = run_length[level];
    for (std::int64_t k = k0; k <= k1; k += length) {
      const std::int64_t end = std::min(k + length - 1, k1);
      if (run_clears(s, level, k, end)) continue;
      if (level == 0) {
        for (std::int64_t q = k; q <= end; ++q) {
          if (sample_blocked_as<curved>(f, s, q)) return false;
        }
      } else if (!clear(s, level - 1, k, end)) {
        return false;
      }
    }
    return true;
  }

  bool sees(const SightPoint& eye, int column, int row) const {
    const SightSamples s = sight_samples(f, eye, post_point(f, column, row), curvature);
    if (!s.defined) return false;
    // 1. Only where the line is no higher than the highest post.
    double k_min = static_cast<double>(s.first), k_max = static_cast<double>(s.last);
    const double top = f.highest + clearance;
    if (s.step_height == 0) {
      if (s.start_height > top) return true;
    } else {
      const double k_top = (top - s.start_height) / s.step_height;
      if (s.step_height > 0) {
        k_max = std::min(k_max, std::floor(k_top) + 1);
      } else {
        k_min = std::max(k_min, std::ceil(k_top) - 1);
      }
    }
    if (!(k_min <= k_max)) return true;
    const auto first = static_cast<std::int64_t>(k_min), last = static_cast<std::int64_t>(k_max);
    // A line cut into fewer parts than half posts (some 1e15 m long) has
    // steps the runs' windows do not cover: sample by sample.
    if (std::fabs(s.step_column) > 0.5 || std::fabs(s.step_row) > 0.5) {
      for (std::int64_t k = first; k <= last; ++k) {
        if (sample_blocked_as<curved>(f, s, k)) return false;
      }
      return true;
    }
    return clear(s, level_count - 1, first, last);
  }
};
// 4. The rows shared out among the machine's cores.
template <class Walker>
void share_rows(const HeightField& f, const SightPoint& eye, const Walker& walker, VisibilityRaster& out) {
  std::atomic<int> next_row{0};
  auto work = [&] {
    for (int row = next_row++; row < f.ny; row = next_row++) {
      for (int column = 0; column < f.nx; ++column) {
        out.visible[static_cast<std::size_t>(post_index(f, column, row))] =
            walker.sees(eye, column, row) ? 1 : 0;
      }
    }
  };
  run_on_cores(f.ny, work);
}
}  // namespace

SightPoint post_place(const MapHeader& m, double x, double y) {
  SightPoint place;
  place.column = (10 * x + (static_cast<double>(m.x_origin) - m.x_first)) / m.post_spacing_m;
  place.row = (10 * y + (static_cast<double>(m.y_origin) - m.y_first)) / m.post_spacing_m;
  return place;
}

SightPoint eye_point(const MapHeader& m, const ViewGeometry& v) {
  SightPoint eye = post_place(m, v.view_x, v.view_y);
  eye.height = 10 * v.view_z;
  return eye;
}

void compute_visibility(const HeightField& f, const SightPoint& eye, VisibilityRaster& out, double curvature) {
  out.nx = f.nx;
  out.ny = f.ny;
  out.visible.assign(f.heights.size(), 0);
  if (f.heights.empty()) return;

  NearbyMaximum levels[level_count];
  for (int level = 0; level < level_count; ++level) {
    levels[level] = nearby_maximum(f, run_radius(run_length[level]));
  }
  if (curvature == 0) {
    share_rows(f, eye, RayWalker<false>{f, levels, curvature}, out);
  } else {
    share_rows(f, eye, RayWalker<true>{f, levels, curvature}, out);
  }
}
