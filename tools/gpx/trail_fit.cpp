// Trail fitting: the store's capacity from the viewer's records, the word
// count of the viewer's reader, densifying along straight lines in UTM,
// Douglas-Peucker simplification and the bisections over tolerance and
// spacing.
#include "gpx/trail_fit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "common/map_data_file.h"
#include "terrain/terrain_grid.h"
#include "trails/trail_store.h"
#include "view/map_georeference.h"
#include "view/view_geometry.h"

long long trail_store_capacity(const MapHeader& map) {
  // The viewer's region as it lays it out: the store directly behind the
  // grid's last post.
  FarArena arena;
  TrailStore store;
  store.trail_start = post_address(arena, map, static_cast<i16>(map.nx - 1), static_cast<i16>(map.ny - 1)) + 2;
  store.trail_cursor = store.trail_start;
  return trail_room(arena, store);
}

bool on_map(const MapHeader& map, double lon, double lat) {
  const auto [rel_lon, rel_lat] = trail_point(map, lon, lat);
  double x, y;
  lonlat_to_grid(grid_transform_of(map), static_cast<double>(rel_lon) / 1e6,
                 static_cast<double>(rel_lat) / 1e6, x, y);
  return map.area_x_min <= x && x <= map.area_x_max && map.area_y_min <= y && y <= map.area_y_max;
}

namespace {
// Words of one trail given which of its points lie on the map.
long long trail_words(const std::vector<char>& inside) {
  long long words = 3;  // 1, the colour, and 2 at its end
  bool seen = false, previous = false;
  for (char in : inside) {
    if (in) words += (seen && !previous) ? 6 : 3;  // 2 1 colour before a piece that comes back
    seen = seen || in;
    previous = in;
  }
  return words;
}

std::vector<char> inside_flags(const MapHeader& map, const GpxTrail& trail) {
  std::vector<char> inside;
  for (const auto& [lon, lat] : trail.points) inside.push_back(on_map(map, lon, lat) ? 1 : 0);
  return inside;
}

// A trail with its points in UTM metres.
struct Prepared {
  const GpxTrail* trail;
  std::vector<double> x, y;
  std::vector<int> ok;      // the point has a UTM place
  std::vector<char> inside;
  std::vector<double> rank;  // douglas_peucker_ranks within its run; infinite outside runs
};

double distance_to_segment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Ranks the points of first..last for Douglas-Peucker: at a tolerance
// below its rank a point is kept, at or above it left out. A point's rank is
// its distance from the chord it splits, capped by the rank of the point
// whose split made that chord; first and last are always kept. Ranking once
// lets every tolerance of the bisection be a filter. An explicit stack: a
// long track must not run the call stack out.
void douglas_peucker_ranks(const Prepared& p, std::size_t first, std::size_t last,
                           std::vector<double>& rank) {
  struct Chord {
    std::size_t a, b;
    double cap;
  };
  std::vector<Chord> stack = {{first, last, std::numeric_limits<double>::infinity()}};
  while (!stack.empty()) {
    const Chord c = stack.back();
    stack.pop_back();
    if (c.b - c.a < 2) continue;
    // The farthest point; among points as far (a track that wavers evenly)
    // the one nearest the middle, so the halves stay even.
    double farthest = -1;
    std::size_t at = c.a;
    const std::size_t middle = c.a + (c.b - c.a) / 2;
    auto off_middle = [&](std::size_t n) { return n > middle ? n - middle : middle - n; };
    for (std::size_t n = c.a + 1; n < c.b; ++n) {
      const double d =
          distance_to_segment(p.x[n], p.y[n], p.x[c.a], p.y[c.a], p.x[c.b], p.y[c.b]);
      if (d > farthest + 1e-6 || (d > farthest - 1e-6 && off_middle(n) < off_middle(at)))
        farthest = std::max(farthest, d), at = n;
    }
    if (at == c.a) continue;  // no distance to compare (not a number): the chord stays
    rank[at] = std::min(farthest, c.cap);
    stack.push_back({c.a, at, rank[at]});
    stack.push_back({at, c.b, rank[at]});
  }
}

// The parameter range of a + t (b - a), 0 <= t <= 1, inside the rectangle
// (Liang-Barsky); false when the segment misses it.
bool clip(double ax, double ay, double bx, double by, const double box[4], double& t0, double& t1) {
  t0 = 0, t1 = 1;
  const double d[2] = {bx - ax, by - ay}, a[2] = {ax, ay};
  for (int axis = 0; axis < 2; ++axis) {
    const double lo = box[2 * axis], hi = box[2 * axis + 1];
    if (d[axis] == 0) {
      if (a[axis] < lo || a[axis] > hi) return false;
      continue;
    }
    double e0 = (lo - a[axis]) / d[axis], e1 = (hi - a[axis]) / d[axis];
    if (e0 > e1) std::swap(e0, e1);
    t0 = std::max(t0, e0);
    t1 = std::min(t1, e1);
  }
  return t0 <= t1;
}

// Ranks every run of points on the map that all have a UTM place.
void rank_runs(Prepared& p) {
  const std::size_t n = p.x.size();
  p.rank.assign(n, std::numeric_limits<double>::infinity());
  for (std::size_t a = 0; a < n;) {
    if (!p.inside[a]) {
      ++a;
      continue;
    }
    std::size_t b = a;
    bool placed = p.ok[a] != 0;
    while (b + 1 < n && p.inside[b + 1]) {
      ++b;
      placed = placed && p.ok[b] != 0;
    }
    if (placed) douglas_peucker_ranks(p, a, b, p.rank);
    a = b + 1;
  }
}

struct Built {
  std::vector<GpxTrail> trails;
  long long words = 0, added = 0, removed = 0;
};

// The trails simplified at the tolerance (0: not at all) and densified at
// the spacing (0: not at all).
Built build(const MapHeader& map, const UtmFrame* frame, const std::vector<Prepared>& prepared,
            double tolerance, double spacing) {
  // The map in UTM metres, widened by a spacing: points are put in only
  // where the viewer may keep them.
  const double box[4] = {map.x_first - spacing, map.x_last + spacing, map.y_first - spacing,
                         map.y_last + spacing};
  Built built;
  built.words = 1;  // the store's end word
  for (const Prepared& p : prepared) {
    const std::size_t n = p.trail->points.size();
    // 1. Simplify: the points ranked below the tolerance are left out.
    std::vector<char> keep(n, 1);
    if (tolerance > 0)
      for (std::size_t m = 0; m < n; ++m) keep[m] = p.rank[m] > tolerance;
    // 2. The kept points, with points along each gap longer than the
    // spacing; the ones put in are placed by longitude and latitude after.
    GpxTrail out{p.trail->name, p.trail->colour, {}};
    std::vector<double> ix, iy;
    std::vector<std::size_t> slot;  // where each point put in goes in out.points
    std::size_t previous = n;
    for (std::size_t m = 0; m < n; ++m) {
      if (!keep[m]) {
        ++built.removed;
        continue;
      }
      if (spacing > 0 && frame && previous < n && p.ok[previous] && p.ok[m]) {
        const double ax = p.x[previous], ay = p.y[previous], bx = p.x[m], by = p.y[m];
        const double length = std::hypot(bx - ax, by - ay);
        double t0, t1;
        if (length > spacing && clip(ax, ay, bx, by, box, t0, t1)) {
          const double steps = std::ceil(length / spacing);
          const double k_first = std::max(1.0, std::floor(t0 * steps));
          const double k_last = std::min(steps - 1, std::ceil(t1 * steps));
          for (double k = k_first; k <= k_last; ++k) {
            ix.push_back(ax + (bx - ax) * (k / steps));
            iy.push_back(ay + (by - ay) * (k / steps));
            slot.push_back(out.points.size());
            out.points.emplace_back(0, 0);
          }
        }
      }
      out.points.push_back(p.trail->points[m]);
      previous = m;
    }
    if (!ix.empty()) {
      std::vector<int> ok;
      to_lonlat(*frame, ix, iy, ok);
      // A point OGR cannot place back is dropped again.
      std::vector<char> drop(out.points.size(), 0);
      for (std::size_t j = 0; j < ix.size(); ++j) {
        if (ok[j])
          out.points[slot[j]] = {ix[j], iy[j]};
        else
          drop[slot[j]] = 1;
      }
      std::size_t w = 0;
      for (std::size_t r = 0; r < out.points.size(); ++r)
        if (!drop[r]) out.points[w++] = out.points[r];
      out.points.resize(w);
      built.added += static_cast<long long>(std::count(ok.begin(), ok.end(), 1));
    }
    built.words += trail_words(inside_flags(map, out));
    built.trails.push_back(std::move(out));
  }
  return built;
}

// The smallest value of lo..hi at which make's trails fit the capacity,
// by bisection on a log scale to a thousandth, when they fit at hi.
bool smallest_fitting(double lo, double hi, long long capacity,
                      const std::function<Built(double)>& make, Built& best, double& value) {
  best = make(hi);
  value = hi;
  if (best.words > capacity) return false;
  for (int round = 0; round < 60 && hi / lo > 1.001; ++round) {
    const double middle = std::sqrt(lo * hi);
    Built b = make(middle);
    if (b.words <= capacity) {
      hi = value = middle;
      best = std::move(b);
    } else {
      lo = middle;
    }
  }
  return true;
}
}  // namespace

long long trail_store_words(const MapHeader& map, const std::vector<GpxTrail>& trails) {
  long long words = 1;
  for (const GpxTrail& trail : trails) words += trail_words(inside_flags(map, trail));
  return words;
}

bool map_utm_frame(const MapHeader& map, UtmFrame& frame) {
  int zone = 0;
  bool southern = false;
  return map_utm_zone(map, grid_transform_of(map), zone, southern) && make_utm_frame(zone, southern, frame);
}

bool fit_trails(const MapHeader& map, const UtmFrame* frame, const std::vector<GpxTrail>& trails,
                TrailFit& fit) {
  std::vector<Prepared> prepared;
  for (const GpxTrail& trail : trails) {
    Prepared p{&trail, {}, {}, {}, inside_flags(map, trail), {}};
    for (const auto& [lon, lat] : trail.points) {
      p.x.push_back(lon);
      p.y.push_back(lat);
    }
    if (frame)
      to_utm(*frame, p.x, p.y, p.ok);
    else
      p.ok.assign(p.x.size(), 0);
    rank_runs(p);
    prepared.push_back(std::move(p));
  }
  fit.capacity = trail_store_capacity(map);
  auto take = [&](const Built& b, double tolerance, double spacing) {
    fit.trails = b.trails;
    fit.words = b.words;
    fit.added = b.added;
    fit.removed = b.removed;
    fit.tolerance_m = tolerance;
    fit.spacing_m = b.added > 0 ? spacing : 0;
  };
  const double spacing = frame ? densify_spacing_m : 0;
  const Built dense = build(map, frame, prepared, 0, spacing);
  if (dense.words <= fit.capacity) {
    take(dense, 0, spacing);
    return true;
  }
  Built best;
  double value = 0;
  if (smallest_fitting(
          min_tolerance_m, max_tolerance_m, fit.capacity,
          [&](double tolerance) { return build(map, frame, prepared, tolerance, spacing); },
          best, value)) {
    take(best, value, spacing);
    return true;
  }
  if (spacing > 0 &&
      smallest_fitting(
          spacing, max_tolerance_m, fit.capacity,
          [&](double wider) { return build(map, frame, prepared, max_tolerance_m, wider); },
          best, value)) {
    take(best, max_tolerance_m, value);
    return true;
  }
  const Built ends = build(map, frame, prepared, max_tolerance_m, 0);
  take(ends, max_tolerance_m, 0);
  return ends.words <= fit.capacity;
}
