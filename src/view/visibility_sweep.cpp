// The ray sweep, in the steps of docs/visibility.md:
//   1. the eye: a non-finite one sees nothing, one very far off the map is
//      left to the exact method;
//   2. four quarters round the eye, each owning the posts that lie farther
//      along its axis than across it;
//   3. the rays of a quarter, two per post of the far column, so that each
//      post has exactly one nearest ray, its owner;
//   4. walking the rays: each one's horizon, the steepest rise from the eye
//      among its samples, every half post along the axis; a share of rays
//      is walked together, a column at a time;
//   5. a post is seen when it rises from the eye at least as steeply as
//      its ray's horizon five posts before it, and its own line's samples
//      over those last five posts pass above the ground; each column's
//      posts are looked at once, by their owners;
//   6. the shares of rays spread over the machine's cores.
#include "view/visibility_sweep.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "base/cores.h"

namespace {
// 1. Farther than this (posts) from the map, the rays of one quarter would
// outnumber what an int counts comfortably; such an eye is rare and the
// exact method handles it.
constexpr double farthest_eye_posts = 1e6;

// 5. Posts along the axis whose line is followed exactly, back from the post.
constexpr int exact_tail_posts = 5;

// 3. Rays for every post of the farthest column.
constexpr int rays_per_post = 2;

// 4. and 6. Rays walked together, and handed to a core at a time.
constexpr int rays_per_share = 64;

// 2. A quarter: the posts east, west, north or south of the eye. Along its
// axis (`major`) a post lies t > 0 posts from the eye, across it v posts;
// the east and west quarters own |v| <= t, north and south |v| < t, so
// every post but the one under the eye has one quarter.
struct Quarter {
  bool major_is_column;  // east and west: the axis runs along the rows
  int sign;              // +1 east or north, -1 west or south
};
constexpr Quarter quarters[4] = {{true, 1}, {true, -1}, {false, 1}, {false, -1}};

struct Sweep {
  const HeightField& f;
  const SightPoint& eye;
  double curvature;  // metres of drop per square metre, as for sight_samples
  VisibilityRaster& out;

  struct Axes {
    Quarter q;
    int major_posts, minor_posts;  // the map's size along and across the axis
    double eye_major, eye_minor;   // the eye, in posts
    int rays_each_side;            // R: rays m = -R..R of slope m / R
  };

  Axes axes_of(const Quarter& q) const {
    Axes a;
    a.q = q;
    a.major_posts = q.major_is_column ? f.nx : f.ny;
    a.minor_posts = q.major_is_column ? f.ny : f.nx;
    a.eye_major = q.major_is_column ? eye.column : eye.row;
    a.eye_minor = q.major_is_column ? eye.row : eye.column;
    // 3. Farthest column of the quarter from the eye; with rays_per_post
    // times that many rays each side, neighbouring rays cross any column
    // at most 1 / rays_per_post posts apart.
    const double far_post = q.sign > 0 ? a.major_posts - 1 - a.eye_major : a.eye_major;
    a.rays_each_side = rays_per_post * std::max(1, static_cast<int>(std::ceil(far_post)));
    return a;
  }

  // Posts at major a, minor b to the raster's index.
  std::size_t index(const Axes& x, int a, int b) const {
    return x.q.major_is_column ? static_cast<std::size_t>(post_index(f, a, b))
                               : static_cast<std::size_t>(post_index(f, b, a));
  }

  // The terrain at a fractional place, or -inf off the map.
  double terrain(const Axes& x, double major, double minor) const {
    const double column = x.q.major_is_column ? major : minor, row = x.q.major_is_column ? minor : major;
    if (!on_map(f, column, row)) return -std::numeric_limits<double>::infinity();
    return surface_height(f, column, row);
  }

  // The terrain on column `major` of the axis, as terrain() gives it: there
  // the surface is the line between two posts of the column, to the bit,
  // so two posts are read instead of four. The map's last column, whose
  // cell lies before it, is left to terrain().
  double terrain_on_column(const Axes& x, int major, double minor) const {
    if (major >= x.major_posts - 1) return terrain(x, major, minor);
    if (!(minor >= 0 && minor <= x.minor_posts - 1)) return -std::numeric_limits<double>::infinity();
    const int j = std::min(static_cast<int>(minor), std::max(x.minor_posts - 2, 0));
    const int j1 = std::min(j + 1, x.minor_posts - 1);
    return blend(f.heights[index(x, major, j)], f.heights[index(x, major, j1)], minor - j);
  }

  // Metres of rise per post of distance from the eye to height h at
  // `posts` away, the drop of the curvature taken off h.
  double rise(double h, double posts) const {
    const double metres = posts * f.post_spacing;
    return (h - (curvature == 0 ? 0 : curvature * metres * metres) - eye.height) / posts;
  }

  // 3. The ray nearest to a post t along and v across: the one whose
  // crossing of the post's column, at m t / R, lies nearest to v.
  static long long owner(const Axes& x, double t, double v) {
    return static_cast<long long>(std::nearbyint(v * x.rays_each_side / t));
  }

  // 5. The post's own line over its last exact_tail_posts along the axis,
  // sampled as line_of_sight samples it: near its end a line leaves its ray
  // farthest, and the ground around a post is what most often hides it.
  bool tail_blocked(double t, int column, int row) const {
    const SightSamples s = sight_samples(f, eye, post_point(f, column, row), curvature);
    const double from = std::ceil(s.intervals * (1 - (exact_tail_posts + 0.5) / t));
    const std::int64_t first = std::max(s.first, static_cast<std::int64_t>(std::max(1.0, from)));
    for (std::int64_t k = first; k <= s.last; ++k) {
      if (curvature == 0 ? sample_blocked_as<false>(f, s, k) : sample_blocked_as<true>(f, s, k)) return true;
    }
    return false;
  }

  // 3. The column ray m starts at (the first ahead of the eye, or a column
  // before it comes within a post of the map across the axis), or none
  // when it never comes near the map.
  bool first_column(const Axes& x, double slope, int& a) const {
    const int sign = x.q.sign;
    a = sign > 0 ? std::max(0, static_cast<int>(std::floor(x.eye_major)) + 1)
                 : std::min(x.major_posts - 1, static_cast<int>(std::ceil(x.eye_major)) - 1);
    if (slope == 0) return true;
    const double t0 = (-1 - x.eye_minor) / slope, t1 = (x.minor_posts - x.eye_minor) / slope;
    if (std::max(t0, t1) <= 0) return false;
    const double enter = std::min(t0, t1) - 1;
    if (enter > 0) {
      if (enter > x.major_posts + std::fabs(x.eye_major)) return false;
      a = sign > 0 ? std::max(a, static_cast<int>(std::ceil(x.eye_major + enter)))
                   : std::min(a, static_cast<int>(std::floor(x.eye_major - enter)));
    }
    return true;
  }

  // What a ray carries from column to column.
  struct Ray {
    double slope = 0, per_t = 0;  // across per post along the axis; distance per post along it
    int start = 0;                // its first column
    bool walking = false;         // started and not yet gone off the map across the axis
    bool been_on = false;         // has crossed a column within a post of the map
    bool on = false;              // crosses the column in hand so
    double horizon = -std::numeric_limits<double>::infinity();
    double far_horizon = 0;       // its horizon on arriving exact_tail_posts columns back
    double crossing = 0;          // where it crosses the column in hand, across the axis
  };

  // 4. and 5. Rays first..last of the quarter, walked outward together a
  // column at a time. Ray m's samples lie at t = 0.5, 1, 1.5, ... along the
  // axis (half and whole columns from the first column ahead), across it
  // at m t / R. Each column's posts are judged once, by their owners, between
  // the half-column samples before it and the samples on it.
  void walk(const Axes& x, int first, int last) const {
    constexpr double nothing = -std::numeric_limits<double>::infinity();
    const int sign = x.q.sign, count = last - first + 1;
    std::vector<Ray> rays(static_cast<std::size_t>(count));
    int from = sign > 0 ? x.major_posts : -1, walking = 0;
    for (int k = 0; k < count; ++k) {
      Ray& r = rays[static_cast<std::size_t>(k)];
      r.slope = static_cast<double>(first + k) / x.rays_each_side;
      r.per_t = std::sqrt(1 + r.slope * r.slope);
      if (!first_column(x, r.slope, r.start)) continue;
      r.walking = true, ++walking;
      from = sign > 0 ? std::min(from, r.start) : std::max(from, r.start);
    }
    // The horizon on arriving at each of the last columns, by column modulo
    // the length of the ring, ray after ray.
    constexpr int ring_length = exact_tail_posts + 1;
    std::vector<double> arrived(static_cast<std::size_t>(ring_length * count), nothing);
    for (int a = from; walking > 0 && (sign > 0 ? a < x.major_posts : a >= 0); a += sign) {
      const double t = sign * (a - x.eye_major);
      double* ring = &arrived[static_cast<std::size_t>(a % ring_length * count)];
      // 4. The half-column samples before this column; which rays cross it
      // within a post of the map.
      const double half = t - 0.5;
      int first_on = -1, last_on = -1;
      for (int k = 0; k < count; ++k) {
        Ray& r = rays[static_cast<std::size_t>(k)];
        r.on = false;
        if (!r.walking || (sign > 0 ? a < r.start : a > r.start)) continue;
        r.far_horizon = ring[k];  // of the column exact_tail_posts back
        if (half > 0) {
          const double h = terrain(x, x.eye_major + sign * half, x.eye_minor + r.slope * half);
          if (h != nothing) r.horizon = std::max(r.horizon, rise(h, half * r.per_t));
        }
        ring[k] = r.horizon;
        r.crossing = x.eye_minor + r.slope * t;
        if (!(r.crossing >= -1 && r.crossing <= x.minor_posts)) {
          if (r.been_on) r.walking = false, --walking;  // a straight ray does not come back
          continue;
        }
        r.been_on = r.on = true;
        if (first_on < 0) first_on = k;
        last_on = k;
      }
      if (first_on < 0) continue;
      // 5. The posts of this column beside the rays crossing it (the
      // crossings grow with m), each judged by its owner, if that is one
      // of these rays and passes beside it, against that ray's horizon of
      // the samples before the column.
      const int low = std::max(0, static_cast<int>(std::floor(rays[static_cast<std::size_t>(first_on)].crossing)));
      const int high = std::min(x.minor_posts - 1,
                                static_cast<int>(std::floor(rays[static_cast<std::size_t>(last_on)].crossing)) + 1);
      for (int b = low; b <= high; ++b) {
        const double v = b - x.eye_minor;
        const bool in_quarter = x.q.major_is_column ? std::fabs(v) <= t : std::fabs(v) < t;
        if (!in_quarter) continue;
        const long long k = owner(x, t, v) - first;
        if (k < 0 || k >= count) continue;
        const Ray& r = rays[static_cast<std::size_t>(k)];
        const int below = static_cast<int>(std::floor(r.crossing));
        if (!r.on || b < below || b > below + 1) continue;
        const int column = x.q.major_is_column ? a : b, row = x.q.major_is_column ? b : a;
        const double seen = rise(post_height(f, column, row), std::sqrt(t * t + v * v));
        out.visible[index(x, a, b)] = seen >= r.far_horizon && !tail_blocked(t, column, row) ? 1 : 0;
      }
      // 4. The samples on the column itself.
      for (int k = first_on; k <= last_on; ++k) {
        Ray& r = rays[static_cast<std::size_t>(k)];
        if (!r.on) continue;
        const double h = terrain_on_column(x, a, r.crossing);
        if (h != nothing) r.horizon = std::max(r.horizon, rise(h, t * r.per_t));
      }
    }
  }
};

// 6. Quarters and their rays in shares, taken by the cores in turn.
void sweep_all(const Sweep& sweep) {
  Sweep::Axes axes[4];
  long long shares_before[5] = {0};
  for (int k = 0; k < 4; ++k) {
    axes[k] = sweep.axes_of(quarters[k]);
    const long long rays = 2LL * axes[k].rays_each_side + 1;
    shares_before[k + 1] = shares_before[k] + (rays + rays_per_share - 1) / rays_per_share;
  }
  std::atomic<long long> next_share{0};
  auto work = [&] {
    for (long long share = next_share++; share < shares_before[4]; share = next_share++) {
      int k = 0;
      while (share >= shares_before[k + 1]) ++k;
      const Sweep::Axes& x = axes[k];
      const long long first = -x.rays_each_side + (share - shares_before[k]) * rays_per_share;
      const long long last = std::min<long long>(first + rays_per_share - 1, x.rays_each_side);
      sweep.walk(x, static_cast<int>(first), static_cast<int>(last));
    }
  };
  run_on_cores(usable_cores(), work);
}

bool far_from_map(const HeightField& f, const SightPoint& eye) {
  const double beyond_column = std::max({0.0, -eye.column, eye.column - (f.nx - 1)});
  const double beyond_row = std::max({0.0, -eye.row, eye.row - (f.ny - 1)});
  return std::max(beyond_column, beyond_row) > farthest_eye_posts;
}
}  // namespace

void compute_visibility_sweep(const HeightField& f, const SightPoint& eye, VisibilityRaster& out,
                              double curvature) {
  // 1. The eye.
  if (!std::isfinite(eye.column) || !std::isfinite(eye.row) || !std::isfinite(eye.height)) {
    out.nx = f.nx;
    out.ny = f.ny;
    out.visible.assign(f.heights.size(), 0);
    return;
  }
  if (far_from_map(f, eye)) {
    compute_visibility(f, eye, out, curvature);
    return;
  }
  out.nx = f.nx;
  out.ny = f.ny;
  out.visible.assign(f.heights.size(), 0);
  if (f.heights.empty()) return;
  // The post under the eye, if there is one, is the end of a line with no
  // samples: seen.
  const double column = std::round(eye.column), row = std::round(eye.row);
  if (column == eye.column && row == eye.row && on_map(f, column, row)) {
    out.visible[static_cast<std::size_t>(post_index(f, static_cast<int>(column), static_cast<int>(row)))] = 1;
  }
  sweep_all(Sweep{f, eye, curvature, out});
}
