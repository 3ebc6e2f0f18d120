// The skyline profile, ray by ray:
//   1. the ray's direction on the grid, true north turned to grid north;
//   2. where it leaves the map;
//   3. samples every half post, each the surface's height less the drop,
//      compared as the tangent of its elevation angle (ties keep the nearer);
//   4. a ray stops early once even the highest post could not rise above
//      the best angle so far at the distance reached: the skyline is not
//      at the edge then;
//   5. the point where the ray leaves the map is the last sample;
//   6. the rays are independent, so the machine's cores share them out.
#include "view/skyline_profile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "base/cores.h"

#include "terrain/earth_curvature.h"

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180;

// Posts along the ray (dc, dr) from (c, r) to the edge of [0, high]; the
// ray starts on the map.
double distance_to_edge(double c, double dc, double high) {
  if (dc > 0) return (high - c) / dc;
  if (dc < 0) return -c / dc;
  return std::numeric_limits<double>::infinity();
}

SkylineRay cast_ray(const HeightField& f, const SightPoint& eye, double azimuth, double true_north,
                    double curvature) {
  SkylineRay ray;
  ray.azimuth = azimuth;
  // 1. Grid bearing; column east, row north.
  const double bearing = (azimuth + true_north) * degree;
  const double dc = std::sin(bearing), dr = std::cos(bearing);
  // 2. Where the ray leaves the map, in posts.
  const double exit = std::min(distance_to_edge(eye.column, dc, f.nx - 1), distance_to_edge(eye.row, dr, f.ny - 1));
  const double top = f.highest - eye.height;
  double best = -std::numeric_limits<double>::infinity(), best_at = 0;
  bool at_edge = false;
  auto sample = [&](double t) {
    const double column = std::clamp(eye.column + t * dc, 0.0, f.nx - 1.0);
    const double row = std::clamp(eye.row + t * dr, 0.0, f.ny - 1.0);
    const double metres = t * f.post_spacing;
    const double rise = surface_height(f, column, row) - curvature_drop(curvature, metres) - eye.height;
    const double tangent = rise / metres;
    if (tangent > best) {
      best = tangent, best_at = t;
      return true;
    }
    return false;
  };
  // 3.-4. Every half post short of the edge.
  bool stopped = false;
  for (long k = 1;; ++k) {
    const double t = 0.5 * static_cast<double>(k);
    if (t >= exit) break;
    // Above the eye the highest post rises less steeply the farther it is;
    // below it, at most as steeply as at the edge.
    const double bound = top >= 0 ? top / (t * f.post_spacing) : top / (exit * f.post_spacing);
    if (best > bound) {
      stopped = true;
      break;
    }
    sample(t);
  }
  // 5. The edge itself.
  if (!stopped && exit > 0 && std::isfinite(exit)) at_edge = sample(exit);
  if (!std::isfinite(best)) {
    // The eye on the map's last post in the ray's direction: nothing ahead.
    ray.edge = true;
    ray.column = eye.column, ray.row = eye.row;
    ray.elevation = -90;
    return ray;
  }
  ray.elevation = std::atan(best) / degree;
  ray.distance = best_at * f.post_spacing;
  ray.column = std::clamp(eye.column + best_at * dc, 0.0, f.nx - 1.0);
  ray.row = std::clamp(eye.row + best_at * dr, 0.0, f.ny - 1.0);
  ray.edge = at_edge;
  return ray;
}
}  // namespace

SkylineProfile skyline_profile(const HeightField& f, const SightPoint& at, double true_north, double curvature) {
  SkylineProfile p;
  // An eye placed on the map's edge comes out of the conversions to posts a
  // rounding error beyond it: within a millionth of a post it is on the edge.
  SightPoint eye = at;
  const auto onto_edge = [](double place, double last) {
    constexpr double rounding = 1e-6;
    if (place < 0 && place > -rounding) return 0.0;
    if (place > last && place < last + rounding) return last;
    return place;
  };
  eye.column = onto_edge(eye.column, f.nx - 1.0);
  eye.row = onto_edge(eye.row, f.ny - 1.0);
  if (f.nx < 2 || f.ny < 2 || !on_map(f, eye.column, eye.row) || !std::isfinite(eye.height) ||
      !std::isfinite(true_north))
    return p;
  // 6. The rays are shared out among the machine's cores, a batch at a time.
  p.rays.resize(skyline_azimuths);
  constexpr int batch = 60;
  std::atomic<int> next{0};
  auto work = [&] {
    for (int first = next.fetch_add(batch); first < skyline_azimuths; first = next.fetch_add(batch)) {
      for (int a = first; a < std::min(first + batch, skyline_azimuths); ++a) {
        p.rays[static_cast<std::size_t>(a)] = cast_ray(f, eye, a * (360.0 / skyline_azimuths), true_north, curvature);
      }
    }
  };
  run_on_cores(skyline_azimuths / batch, work);
  return p;
}

double skyline_elevation_at(const SkylineProfile& p, double azimuth) {
  const double step = 360.0 / skyline_azimuths;
  double at = std::fmod(azimuth, 360.0);
  if (at < 0) at += 360;
  const double index = at / step;
  const int low = std::min(static_cast<int>(index), skyline_azimuths - 1);
  const int high = (low + 1) % skyline_azimuths;
  const double w = index - low;
  return p.rays[static_cast<std::size_t>(low)].elevation * (1 - w) + p.rays[static_cast<std::size_t>(high)].elevation * w;
}

double sea_horizon(double above_sea, double curvature) {
  if (curvature == 0 || !(above_sea > 0)) return 0;
  const double radius = 1 / (2 * curvature);
  return -std::acos(radius / (radius + above_sea)) / degree;
}

SkylineProfile raised_to(SkylineProfile p, double lowest) {
  for (SkylineRay& r : p.rays) r.elevation = std::max(r.elevation, lowest);
  return p;
}
