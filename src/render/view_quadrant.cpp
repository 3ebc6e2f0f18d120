// View quadrant: the horizontal direction of view, classified by its larger
// component, picks the family of scan lines and the direction they run in.
#include "render/view_quadrant.h"

#include <cmath>

#include "base/fatal.h"
#include "terrain/map_file.h"
#include "view/view_geometry.h"

void choose_view_quadrant(ViewQuadrant& q, const ViewGeometry& v, const MapHeader& map) {
  // 1. Both offsets are stored as float before their size is compared.
  const float dx = std::fabs(to_float(v.target_x - v.view_x));
  const float dy = std::fabs(to_float(v.target_y - v.view_y));
  if (dx >= dy) {
    // 2. x-dominant (a tie counts here): one scan line per grid column.
    q.scan_line_count = map.nx;
    q.scan_point_count = map.ny;
    q.view_quadrant = v.view_x > v.target_x ? 1 : 3;
  } else {
    // 3. y-dominant: one scan line per grid row.
    q.scan_line_count = map.ny;
    q.scan_point_count = map.nx;
    q.view_quadrant = v.view_y > v.target_y ? 4 : 2;
  }
}

ScanLineWalk scan_line_walk(const ViewQuadrant& q, const MapHeader& m, i16 line) {
  const int L = line;
  // 1. The case fixes, per point, the grid post and its plane position.
  switch (q.view_quadrant) {
    case 1:  // west: column L, rows upward
      return {L, 0, 0, 1};
    case 2:  // north: row ny-1-L, columns eastward
      return {0, 1, m.ny - 1 - L, 0};
    case 3:  // east: column nx-1-L, rows downward
      return {m.nx - 1 - L, 0, m.ny - 1, -1};
    case 4:  // south: row L, columns westward
      return {m.nx - 1, -1, L, 0};
    default:
      raise_fatal(error_bad_direction, "bad dire");
  }
}
