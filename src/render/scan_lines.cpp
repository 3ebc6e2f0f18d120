// Grid traversal: one scan line of posts as world points, in the order the
// view quadrant gives, with each point's distance from the eye. Reads the
// grid; writes one slot of line_x, line_y, line_z and line_dist.
#include "render/scan_lines.h"

#include <cmath>
#include <cstdint>

#include "base/fatal.h"
#include "render/view_quadrant.h"
#include "terrain/terrain_grid.h"
#include "view/view_geometry.h"

void fill_scan_line(ScanLines& b, const ViewQuadrant& q, const MapHeader& m, const FarArena& arena,
                    const ViewGeometry& v, i16 slot, i16 line) {
  const int points = q.scan_point_count;
  // Grid column 0 and row 0 in internal units.
  const double x_base = m.area_x_min;
  const double y_base = m.area_y_min;
  const int L = line;

  // 1. The case fixes, per point, the grid post and its plane position.
  int column_at_0, column_per_point, row_at_0, row_per_point;
  switch (q.view_quadrant) {
    case 1:  // west: column L, rows upward
      column_at_0 = L, column_per_point = 0, row_at_0 = 0, row_per_point = 1;
      break;
    case 2:  // north: row ny-1-L, columns eastward
      column_at_0 = 0, column_per_point = 1, row_at_0 = m.ny - 1 - L, row_per_point = 0;
      break;
    case 3:  // east: column nx-1-L, rows downward
      column_at_0 = m.nx - 1 - L, column_per_point = 0, row_at_0 = m.ny - 1, row_per_point = -1;
      break;
    case 4:  // south: row L, columns westward
      column_at_0 = m.nx - 1, column_per_point = -1, row_at_0 = L, row_per_point = 0;
      break;
    default:
      raise_fatal(error_bad_direction, "bad dire");
  }

  // 2. The posts, stored as float.
  for (int p = 0; p < points; ++p) {
    const int i = column_at_0 + column_per_point * p;
    const int k = row_at_0 + row_per_point * p;
    const i16 h = grid_get(arena, m, static_cast<i16>(i), static_cast<i16>(k));
    b.line_z[slot][p] = to_float(h / 10.0);
    b.line_x[slot][p] = to_float(x_base + 3 * i);
    b.line_y[slot][p] = to_float(y_base + 3 * k);
  }
  // 3. Distances from the eye, from float differences; the low 16 bits of
  // the truncated length are kept.
  for (int p = 0; p < points; ++p) {
    const float dx = to_float(widen(b.line_x[slot][p]) - v.view_x);
    const float dy = to_float(widen(b.line_y[slot][p]) - v.view_y);
    const float dz = to_float(widen(b.line_z[slot][p]) - v.view_z);
    const double dd = widen(dx) * widen(dx) + widen(dy) * widen(dy) + widen(dz) * widen(dz);
    b.line_dist[slot][p] = trunc32_low16(std::sqrt(dd));
  }
}
