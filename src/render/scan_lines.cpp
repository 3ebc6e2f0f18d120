// Grid traversal: one scan line of posts as world points, in the order the
// view quadrant gives, with each point's distance from the eye. Reads the
// grid; writes one slot of line_x, line_y, line_z and line_dist.
#include "render/scan_lines.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/detail_levels.h"
#include "render/double_lanes.h"
#include "render/view_quadrant.h"
#include "terrain/terrain_grid.h"
#include "view/view_geometry.h"

void read_scan_posts(const DrawingRecords& d, const ScanLineWalk& w, PostRun run, const WorldPoints& out,
                     const DetailLevels* coarse) {
  using namespace lanes;
  const MapHeader& m = d.map;
  const FarArena& arena = d.arena;
  const ViewGeometry& v = d.view;
  const int first = run.first, stride = run.stride, count = run.count;
  float *x = out.x, *y = out.y, *z = out.z;
  // Grid column 0 and row 0 in internal units.
  const Lanes x_base = splat(m.area_x_min);
  const Lanes y_base = splat(m.area_y_min);
  // Internal units between posts: 3 on a map data file's 30 m, exactly, so
  // that i * units is the 3 * i it always was.
  const double units = m.post_spacing_m / 10.0;
  const Lanes unit_lanes = splat(units);
  // 1. The heights, each read once: a coarse sample's window search costs
  // far more than a post, and the curvature's pass needs them again.
  const int di = w.column_per_point * stride, dk = w.row_per_point * stride;
  const int i0 = w.column_at_0 + w.column_per_point * first, k0 = w.row_at_0 + w.row_per_point * first;
  thread_local std::vector<i16> heights;  // each thread's own, kept from line to line
  heights.resize(static_cast<std::size_t>(count));
  for (int n = 0, i = i0, k = k0; n < count; ++n, i += di, k += dk)
    heights[static_cast<std::size_t>(n)] =
        coarse ? highest_around(*coarse, m, arena, i, k, stride / 2) : grid_get(arena, m, static_cast<i16>(i), static_cast<i16>(k));
  const i16* h = heights.data();
  // 2. The posts, two at a time, stored as float: the height in map units
  // over 10, the position `units` a post from the grid's corner. Post n of
  // the count is the walk's post first + n * stride.
  int i = i0, k = k0;
  int n = 0;
  for (; n + 1 < count; n += 2, i += 2 * di, k += 2 * dk) {
    store_floats(div(from_ints(h[n], h[n + 1]), splat(10.0)), &z[n]);
    store_floats(add(x_base, mul(from_ints(i, i + di), unit_lanes)), &x[n]);
    store_floats(add(y_base, mul(from_ints(k, k + dk), unit_lanes)), &y[n]);
  }
  // An odd post out, on its own.
  if (n < count) {
    z[n] = to_float(h[n] / 10.0);
    x[n] = to_float(m.area_x_min + i * units);
    y[n] = to_float(m.area_y_min + k * units);
  }
  // With the Earth's curvature on, every height as the eye sees it: lowered
  // by its drop, from the post's own position.
  if (v.curvature == 0) return;
  i = i0, k = k0;
  for (n = 0; n < count; ++n, i += di, k += dk)
    z[n] = to_float(seen_height(v, m.area_x_min + i * units, m.area_y_min + k * units, h[n] / 10.0));
}

i16 eye_distance(const ViewGeometry& v, float x, float y, float z) {
  // 3. The distance from float differences; the low 16 bits of the
  // truncated length are kept.
  const float dx = to_float(widen(x) - v.view_x);
  const float dy = to_float(widen(y) - v.view_y);
  const float dz = to_float(widen(z) - v.view_z);
  const double dd = widen(dx) * widen(dx) + widen(dy) * widen(dy) + widen(dz) * widen(dz);
  return trunc32_low16(std::sqrt(dd));
}

void fill_scan_line(const DrawingRecords& d, i16 slot, i16 line) {
  const ScanLineWalk w = scan_line_walk(d.quadrant, d.map, line);
  ScanLines& b = d.scan;
  const PostRun run{0, 1, d.quadrant.scan_point_count};
  read_scan_posts(d, w, run, {b.line_x[slot], b.line_y[slot], b.line_z[slot]});
  for (int n = 0; n < run.count; ++n)
    b.line_dist[slot][n] = eye_distance(d.view, b.line_x[slot][n], b.line_y[slot][n], b.line_z[slot][n]);
}
