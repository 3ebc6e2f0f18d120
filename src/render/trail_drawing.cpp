// Trail drawing: reads the trail store in step with the reader's layout,
// projects each point with its own distance, and tests each segment's ends
// against the coverage grid. Owns no record; changes only the store's
// cursor, trails_present and the plot device.
#include "render/trail_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "output/plot_device.h"
#include "render/horizon_state.h"
#include "terrain/map_file.h"
#include "trails/trail_store.h"

void trail_error(i16& trails_present, TextSink& text) {
  trails_present = 0;
  text.write("There is an error in the trails file\n");
}

TrailPoint project_trail_point(const MapHeader& m, const ViewBasis& basis, const ViewGeometry& v,
                               float field_half_width, i16 x, i16 y, i16 z) {
  // 1. World position in internal units; the sums wrap as 32-bit sums do.
  auto offset = [](i16 word, i32 first, i32 origin) {
    const std::uint32_t sum = static_cast<std::uint32_t>(word) + static_cast<std::uint32_t>(first) -
                              static_cast<std::uint32_t>(origin);
    return static_cast<double>(static_cast<i32>(sum));
  };
  const float px = to_float(offset(x, m.x_first, m.x_origin) / 10.0);
  const float py = to_float(offset(y, m.y_first, m.y_origin) / 10.0);
  const float pz = to_float(z / 10.0);
  // 2.-5. The trail form of the projection, with the point's own distance.
  return project_point_trail(basis, v, field_half_width, px, py, pz);
}

void draw_trail_segment(const HorizonClipper& c, PlotDevice& plot, TrailPoint p0, TrailPoint p1) {
  const auto& coverage = c.coverage;
  // 1. The cell of the point and the cell to its right, in its row.
  auto covered = [&](TrailPoint p, int& va, int& vb) {
    const int row = p.sy / 8;
    va = coverage[p.sx / 8][row];
    vb = coverage[std::min((p.sx + 7) / 8, coverage_columns - 1)][row];
  };
  int va, vb;
  // 2. The first end counts as hidden at exactly the covering distance + 9,
  covered(p0, va, vb);
  const bool first_visible = p0.dist < va + 9 || p0.dist < vb + 9;
  // 3. the second end as visible.
  covered(p1, va, vb);
  const bool second_visible = p1.dist <= va + 9 || p1.dist <= vb + 9;
  // 4. One visible end is enough.
  if (!first_visible && !second_visible) return;
  plot_move(plot, p0.sx, p0.sy);
  plot_line(plot, p1.sx, p1.sy);
}

static bool on_screen(TrailPoint p) { return p.sx >= 0 && p.sx <= 639 && p.sy >= 0 && p.sy <= 479; }

void draw_trails(const DrawingRecords& d) {
  const FarArena& arena = d.arena;
  TrailStore& store = d.trails;
  auto project = [&d](i16 x, i16 y, i16 z) {
    return project_trail_point(d.map, d.basis, d.view, d.field_half_width, x, y, z);
  };
  // 1. Rewind.
  store.trail_cursor = store.trail_start;
  for (;;) {
    // 2. A piece, or the end of the store.
    const i16 start = trail_get(arena, store);
    if (start == 0) return;
    if (start != 1) {
      trail_error(d.trails_present, d.text);
      return;
    }
    // 3. Its colour.
    const i16 colour = trail_get(arena, store);
    if (colour < 0 || colour > 15) {
      trail_error(d.trails_present, d.text);
      return;
    }
    plot_colour(d.plot, colour);
    // 4. The first point; an end word in its place closes a piece the
    // reader found no point for.
    i16 x = trail_get(arena, store);
    if (x == 2) continue;
    i16 y = trail_get(arena, store);
    i16 z = trail_get(arena, store);
    if (x == 0 || y == 0 || z == 0) {
      trail_error(d.trails_present, d.text);
      return;
    }
    TrailPoint p0 = project(x, y, z);
    for (;;) {
      // 5. The next point, or the end of the piece (the reader never stores
      // an X word of 2).
      x = trail_get(arena, store);
      if (x == 2) break;
      // 6.
      y = trail_get(arena, store);
      z = trail_get(arena, store);
      if (x == 0 || y == 0 || z == 0) {
        trail_error(d.trails_present, d.text);
        return;
      }
      const TrailPoint p1 = project(x, y, z);
      // 7. A segment with an end off the screen is left out whole.
      if (on_screen(p0) && on_screen(p1)) draw_trail_segment(d.clipper, d.plot, p0, p1);
      // 8.
      p0 = p1;
    }
  }
}
