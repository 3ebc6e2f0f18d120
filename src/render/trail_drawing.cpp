// Trail drawing: reads the trail store in step with the reader's layout,
// projects each point with its own distance, and tests each segment's ends
// against the coverage grid. Owns no record; changes only the store's
// cursor, trails_present and the plot device.
#include "render/trail_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/screen.h"
#include "output/plot_device.h"
#include "render/horizon_state.h"
#include "terrain/map_file.h"
#include "trails/trail_store.h"
#include "view/view_geometry.h"

void trail_error(i16& trails_present, TextSink& text) {
  trails_present = 0;
  text.write("There is an error in the trails file\n");
}

TrailPoint project_trail_point(const MapHeader& m, const ViewBasis& basis, const ViewGeometry& v,
                               float field_half_width, TrailWords words) {
  const i32 x = words.x, y = words.y;
  const i16 z = words.z;
  // The world position in internal units; the sums wrap as 32-bit sums do.
  auto offset = [](i32 word, i32 first, i32 origin) {
    const std::uint32_t sum = static_cast<std::uint32_t>(word) + static_cast<std::uint32_t>(first) -
                              static_cast<std::uint32_t>(origin);
    return static_cast<double>(static_cast<i32>(sum));
  };
  const double wx = offset(x, m.x_first, m.x_origin) / 10.0, wy = offset(y, m.y_first, m.y_origin) / 10.0;
  const float px = to_float(wx);
  const float py = to_float(wy);
  const float pz = to_float(seen_height(v, wx, wy, z / 10.0));
  // Then the trail form of the projection, with the point's own distance.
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

static bool on_screen(TrailPoint p) { return p.sx >= 0 && p.sx <= frame_last_column && p.sy >= 0 && p.sy <= frame_last_row; }

void draw_trails(const DrawingRecords& d) {
  TrailPoint p0{};
  const bool whole = walk_trail_store(
      d.arena, d.trails, [&d](i16 colour) { plot_colour(d.plot, colour); },
      [&](i32 x, i32 y, i16 z, bool first) {
        const TrailPoint p1 = project_trail_point(d.map, d.basis, d.view, d.field_half_width, {x, y, z});
        // A segment with an end off the screen is left out whole.
        if (!first && on_screen(p0) && on_screen(p1)) draw_trail_segment(d.clipper, d.plot, p0, p1);
        p0 = p1;
      });
  if (!whole) trail_error(d.trails_present, d.text);
}
