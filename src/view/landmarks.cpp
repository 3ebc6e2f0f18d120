// Landmarks: the summits and named points placed on the grid, named, and
// tested with the line of sight.
#include "view/landmarks.h"

#include <cmath>
#include <cstdio>

#include "terrain/large_map_field.h"
#include "view/visibility.h"

void prepare_field(Landmarks& l, const MapHeader& m, const FarArena& arena) {
  if (l.field_ready) return;
  // A large map's posts are copied from its file in blocks, in the file's
  // own order.
  if (m.large) {
    fill_height_field_from_large_map(l.field, *m.large);
  } else {
    fill_height_field(l.field, m, arena);
  }
  l.field_ready = true;
}

void prepare_landmarks(Landmarks& l, const MapHeader& m, const FarArena& arena) {
  prepare_field(l, m, arena);
  if (l.summits_ready) return;
  l.summits = find_summits(l.field);
  l.summits_ready = true;
}

namespace {
// A named point's place in posts, from its degrees (longitude westward).
SightPoint named_place(const MapHeader& m, const GridTransform& t, const HeightField& f, const NamedPoint& p) {
  double x, y;
  lonlat_to_grid(t, p.lon - m.lon_origin, p.lat - m.lat_origin, x, y);
  SightPoint place = post_place(m, x, y);
  if (on_map(f, place.column, place.row)) place.height = surface_height(f, place.column, place.row);
  return place;
}

double metres_between(const HeightField& f, const SightPoint& a, const SightPoint& b) {
  const double dx = (a.column - b.column) * f.post_spacing, dy = (a.row - b.row) * f.post_spacing;
  return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

std::vector<Landmark> list_landmarks(const Landmarks& l, const MapHeader& m, const GridTransform& t,
                                     const SightPoint& eye, double curvature) {
  const HeightField& f = l.field;
  std::vector<Landmark> out;
  for (const Summit& s : l.summits) {
    if (!prominent(s, l.min_prominence_feet)) continue;
    Landmark mark;
    mark.place = post_point(f, s.column, s.row);
    mark.summit = true;
    mark.prominence = s.prominence;
    out.push_back(mark);
  }
  // Each named point names the nearest summit in reach that has no name yet.
  const std::size_t summits = out.size();
  for (const NamedPoint& p : l.named) {
    const SightPoint place = named_place(m, t, f, p);
    if (!std::isfinite(place.column) || !std::isfinite(place.row)) continue;
    Landmark* nearest = nullptr;
    double best = naming_reach;
    for (std::size_t k = 0; k < summits; ++k) {
      const double d = metres_between(f, out[k].place, place);
      if (out[k].name.empty() && d <= best) best = d, nearest = &out[k];
    }
    if (nearest) {
      nearest->name = p.name;
    } else if (on_map(f, place.column, place.row)) {
      Landmark mark;
      mark.place = place;
      mark.name = p.name;
      out.push_back(mark);
    }
  }
  for (Landmark& mark : out) {
    mark.visible = line_of_sight(f, eye, mark.place, curvature);
    const double across = metres_between(f, mark.place, eye), up = mark.place.height - eye.height;
    mark.distance = std::sqrt(across * across + up * up);
  }
  return out;
}

std::string landmark_label(const Landmark& l) {
  std::string text;
  for (std::size_t k = 0; k < l.name.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(l.name[k]);
    if (c >= 32 && c < 127) {
      text += static_cast<char>(c);
    } else if (c < 0x80 || c >= 0xC0) {
      text += '?';  // a control byte, or the first byte of a multi-byte character
    }
  }
  char numbers[80];
  std::snprintf(numbers, sizeof numbers, "%.0f ft %.1f mi", l.place.height / metres_per_foot,
                l.distance / 1609.344);
  return text.empty() ? numbers : text + " " + numbers;
}
