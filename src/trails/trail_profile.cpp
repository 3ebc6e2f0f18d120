// Trail profile arithmetic: the trail's pieces read from the store, the climb
// with its hysteresis, the steepest stretch by sliding a window along each
// piece, and the two walking times. Gaps between pieces (where the trail
// left the map) count for no distance, no climb and no time.
#include "trails/trail_profile.h"

#include <algorithm>
#include <cmath>

#include "terrain/map_file.h"
#include "terrain/terrain_grid.h"
#include "view/view_geometry.h"

bool read_trail_profile(const FarArena& arena, TrailStore& store, const TrailIndex& index, int number,
                        TrailProfile& profile) {
  profile = TrailProfile{};
  if (number < 1 || static_cast<std::size_t>(number) > index.trails.size()) return false;
  const std::size_t at = static_cast<std::size_t>(number) - 1;
  // The trail ends where the next one starts; the last one at the store's end word.
  const bool last = at + 1 == index.trails.size();
  const i32 end = last ? arena.arena_end : index.trails[at + 1].first_word;
  store.trail_cursor = index.trails[at].first_word;
  const std::vector<i32>& gaps = index.trails[at].gaps;
  std::size_t next_gap = 0;  // the first of gaps not yet passed
  auto word = [&](i16& w) {
    if (store.trail_cursor < store.trail_start || store.trail_cursor >= end) return false;
    w = trail_get(arena, store);
    return true;
  };
  for (bool first_piece = true;; first_piece = false) {
    // 1. A piece start; after the first piece, the next trail's start or the end word.
    if (!first_piece && !last && store.trail_cursor == end) return true;
    i16 start, colour;
    if (!word(start)) return false;
    if (!first_piece && last && start == 0) return true;
    if (start != 1 || !word(colour)) return false;
    if (!first_piece && colour != profile.colour) return false;  // the pieces of a trail share its colour
    profile.colour = colour;
    // 2. Its points up to the piece end; the distance runs on across the gap.
    for (bool first_point = true;; first_point = false) {
      i16 x, y, z;
      const i32 x_address = store.trail_cursor;
      if (!word(x)) return false;
      if (x == 2) break;
      if (!word(y) || !word(z) || x <= 0 || y <= 0 || z <= 0) return false;
      ProfilePoint p;
      p.x = x;
      p.y = y;
      if (store.wide) {
        // The high words of a large map's store.
        i16 x_high, y_high;
        if (!word(x_high) || !word(y_high) || x < 3 || y < 3 || x_high < 0 || y_high < 0) return false;
        p.x = wide_metres(x, x_high);
        p.y = wide_metres(y, y_high);
      }
      p.height_m = z;
      // A new piece, or a return to the map the reader noted inside a piece.
      const bool noted = next_gap < gaps.size() && gaps[next_gap] == x_address;
      if (noted) ++next_gap;
      p.after_gap = !profile.points.empty() && (first_point || noted);
      if (!profile.points.empty()) {
        const ProfilePoint& before = profile.points.back();
        p.distance_m = before.distance_m + (p.after_gap ? 0.0 : std::hypot(p.x - before.x, p.y - before.y));
      }
      profile.points.push_back(p);
    }
  }
}

bool stretch_grade(const TrailProfile& profile, std::size_t k, double& percent) {
  if (k == 0 || k >= profile.points.size() || profile.points[k].after_gap) return false;
  const ProfilePoint& a = profile.points[k - 1];
  const ProfilePoint& b = profile.points[k];
  const double run = b.distance_m - a.distance_m;
  if (run <= 0) return false;
  percent = 100 * (b.height_m - a.height_m) / run;
  return true;
}

namespace {
// The pieces of a profile as index ranges [first, last].
struct Piece {
  std::size_t first, last;
};

std::vector<Piece> pieces(const TrailProfile& profile) {
  std::vector<Piece> out;
  for (std::size_t k = 0; k < profile.points.size(); ++k) {
    if (k == 0 || profile.points[k].after_gap) out.push_back({k, k});
    out.back().last = k;
  }
  return out;
}

// Height at distance s of a piece, linear between its points.
double height_at(const TrailProfile& profile, const Piece& piece, double s) {
  const auto begin = profile.points.begin() + static_cast<std::ptrdiff_t>(piece.first);
  const auto end = profile.points.begin() + static_cast<std::ptrdiff_t>(piece.last) + 1;
  const auto after = std::upper_bound(begin, end, s, [](double v, const ProfilePoint& p) { return v < p.distance_m; });
  if (after == begin) return begin->height_m;
  if (after == end) return (end - 1)->height_m;
  const ProfilePoint& a = *(after - 1);
  const ProfilePoint& b = *after;
  return a.height_m + (b.height_m - a.height_m) * (s - a.distance_m) / (b.distance_m - a.distance_m);
}
}  // namespace

void climb(const TrailProfile& profile, double& ascent_m, double& descent_m) {
  ascent_m = descent_m = 0;
  for (const Piece& piece : pieces(profile)) {
    // 1. Until the piece has moved the hysteresis either way, its lowest and
    // highest so far are the candidate turning points.
    double low = profile.points[piece.first].height_m, high = low;
    int direction = 0;  // +1 climbing, -1 descending, 0 not yet known
    for (std::size_t k = piece.first + 1; k <= piece.last; ++k) {
      const double h = profile.points[k].height_m;
      if (direction == 0) {
        if (h - low >= climb_hysteresis_m) {
          ascent_m += h - low;
          direction = 1, high = h;
        } else if (high - h >= climb_hysteresis_m) {
          descent_m += high - h;
          direction = -1, low = h;
        } else {
          low = std::min(low, h), high = std::max(high, h);
        }
      } else if (direction > 0) {
        // 2. Climbing: every new height above the top counts; a fall turns
        // the way only once it is the hysteresis below the top.
        if (h > high) {
          ascent_m += h - high;
          high = h;
        } else if (high - h >= climb_hysteresis_m) {
          descent_m += high - h;
          direction = -1, low = h;
        }
      } else {
        // 3. Descending, the same the other way up.
        if (h < low) {
          descent_m += low - h;
          low = h;
        } else if (h - low >= climb_hysteresis_m) {
          ascent_m += h - low;
          direction = 1, high = h;
        }
      }
    }
  }
}

void steepest_stretch(const TrailProfile& profile, ProfileFigures& f) {
  f.steepest_percent = f.steepest_over_m = f.steepest_from_m = 0;
  f.steepest_heights_m[0] = f.steepest_heights_m[1] = profile.points.empty() ? 0 : profile.points.front().height_m;
  const std::vector<Piece> all = pieces(profile);
  // 1. The window: 100 m, or the longest piece when every piece is shorter.
  double longest = 0;
  for (const Piece& p : all)
    longest = std::max(longest, profile.points[p.last].distance_m - profile.points[p.first].distance_m);
  const double window = std::min(steepest_stretch_m, longest);
  f.steepest_over_m = window;
  if (window <= 0) return;
  // 2. The change over the window is linear between the places where either
  // of its ends passes a point, so the largest lies at one of them.
  double best = -1;
  for (const Piece& p : all) {
    const double start = profile.points[p.first].distance_m;
    const double last_from = profile.points[p.last].distance_m - window;
    if (last_from < start) continue;
    for (std::size_t k = p.first; k <= p.last; ++k) {
      for (const double s : {profile.points[k].distance_m, profile.points[k].distance_m - window}) {
        if (s < start || s > last_from) continue;
        const double h0 = height_at(profile, p, s), h1 = height_at(profile, p, s + window);
        if (std::fabs(h1 - h0) > best) {
          best = std::fabs(h1 - h0);
          f.steepest_from_m = s;
          f.steepest_heights_m[0] = h0, f.steepest_heights_m[1] = h1;
        }
      }
    }
  }
  f.steepest_percent = 100 * best / window;
}

double tobler_hours(const TrailProfile& profile) {
  double hours = 0;
  for (std::size_t k = 1; k < profile.points.size(); ++k) {
    double percent;
    if (!stretch_grade(profile, k, percent)) continue;
    const double run_km = (profile.points[k].distance_m - profile.points[k - 1].distance_m) / 1000;
    const double km_per_hour = 6 * std::exp(-3.5 * std::fabs(percent / 100 + 0.05));
    hours += run_km / km_per_hour;
  }
  return hours;
}

double naismith_hours(double length_m, double ascent_m) { return length_m / 1000 / 5 + ascent_m / 600; }

ProfileFigures profile_figures(const TrailProfile& profile) {
  ProfileFigures f;
  f.length_m = profile.points.back().distance_m;
  climb(profile, f.ascent_m, f.descent_m);
  f.highest_m = f.lowest_m = profile.points.front().height_m;
  for (const ProfilePoint& p : profile.points) {
    f.highest_m = std::max(f.highest_m, p.height_m);
    f.lowest_m = std::min(f.lowest_m, p.height_m);
  }
  steepest_stretch(profile, f);
  f.tobler_hours = tobler_hours(profile);
  f.naismith_hours = naismith_hours(f.length_m, f.ascent_m);
  return f;
}

void profile_point_lonlat(const MapHeader& map, const GridTransform& transform, const ProfilePoint& p, double& lon_east,
                          double& lat) {
  // The store words are map units from the area's south-west corner; the
  // grid plane counts tenths of them.
  const double x = p.x / 10.0 + map.area_x_min;
  const double y = p.y / 10.0 + map.area_y_min;
  double lon_west;
  grid_to_lonlat(transform, x, y, lon_west, lat);
  lon_east = -(lon_west + map.lon_origin);
  lat += map.lat_origin;
}
