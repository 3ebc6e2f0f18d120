// Line of sight: the sampling of a line and the reference test over it.
#include "terrain/line_of_sight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "terrain/earth_curvature.h"

namespace {
// Lines longer than this many posts (about 3e15 m) are cut into this many
// parts at most, so the sample count stays an exact integer.
constexpr double most_intervals = 1e15;

// The range of k for which start + k * step lies within [low, high], widened
// by one sample each way against rounding; [-inf, inf] for a zero step.
void clip_axis(double start, double step, double low, double high, double& k_min, double& k_max) {
  if (step == 0) {
    if (start < low || start > high) {
      k_min = std::numeric_limits<double>::infinity();
      k_max = -k_min;
    }
    return;
  }
  double a = (low - start) / step, b = (high - start) / step;
  if (a > b) std::swap(a, b);
  k_min = std::max(k_min, std::floor(a) - 1);
  k_max = std::min(k_max, std::ceil(b) + 1);
}
// No sample of the line is blocked.
template <bool curved>
bool clear_line(const HeightField& f, const SightSamples& s) {
  for (std::int64_t k = s.first; k <= s.last; ++k) {
    if (sample_blocked_as<curved>(f, s, k)) return false;
  }
  return true;
}
}  // namespace

SightSamples sight_samples(const HeightField& f, const SightPoint& from, const SightPoint& to,
                           double curvature) {
  SightSamples s;
  const double d_column = to.column - from.column, d_row = to.row - from.row;
  const double length = std::sqrt(d_column * d_column + d_row * d_row);
  const double metres = length * f.post_spacing;
  // Without the correction the far end stays as it is, however long the line.
  const double d_height = to.height - (curvature == 0 ? 0 : curvature_drop(curvature, metres)) - from.height;
  if (!std::isfinite(d_column) || !std::isfinite(d_row) || !std::isfinite(d_height) ||
      !std::isfinite(from.column) || !std::isfinite(from.row) || !std::isfinite(from.height))
    return s;
  s.defined = true;
  // 1. Parts of at most half a post.
  s.intervals = std::min(std::max(1.0, std::ceil(2 * length)), most_intervals);
  s.start_column = from.column;
  s.start_row = from.row;
  s.start_height = from.height;
  s.step_column = d_column / s.intervals;
  s.step_row = d_row / s.intervals;
  s.step_height = d_height / s.intervals;
  s.drop_step = curvature_drop(curvature, metres / s.intervals);
  // 2. The samples strictly between the ends that can fall on the map.
  double k_min = 1, k_max = s.intervals - 1;
  if (f.nx <= 0 || f.ny <= 0) return s;
  clip_axis(s.start_column, s.step_column, 0, f.nx - 1, k_min, k_max);
  clip_axis(s.start_row, s.step_row, 0, f.ny - 1, k_min, k_max);
  if (k_min <= k_max) {
    s.first = static_cast<std::int64_t>(k_min);
    s.last = static_cast<std::int64_t>(k_max);
  }
  return s;
}

bool line_of_sight(const HeightField& f, const SightPoint& from, const SightPoint& to, double curvature) {
  const SightSamples s = sight_samples(f, from, to, curvature);
  if (!s.defined) return false;
  return s.drop_step == 0 ? clear_line<false>(f, s) : clear_line<true>(f, s);
}
