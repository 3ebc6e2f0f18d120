// Hidden-line renderer: nearest line first, so that the floating horizon
// hides whatever lies behind terrain already drawn. Each sampled point is
// projected once, ahead of the clipper (projected_lines), and reused by the
// next line's cross segments. The step numbers are those of
// docs/hidden-line.md.
#include "render/hidden_renderer.h"

#include <cassert>
#include <vector>

#include "render/detail_levels.h"
#include "render/horizon.h"
#include "render/projected_lines.h"
#include "render/projection.h"
#include "render/scan_lines.h"
#include "render/view_quadrant.h"
#include "view/view_geometry.h"

namespace {
// The scan-line slots as the drawing leaves them: the line it ended on in
// slot 1 and the one before in slot 0 (both the last line when every line
// was drawn; slot 1 untouched when there was only one).
void leave_slots(const DrawingRecords& d, ProjectedLines& lines, int last, bool stopped) {
  auto refill = [&](i16 slot, int k) {
    const DrawnLine& drawn = lines.plan[static_cast<std::size_t>(k)];
    const int step = drawn.stride;
    fill_scan_line(d, slot, static_cast<i16>(drawn.line));
    const LinePoints points = lines.line(k);
    for (int n = 0; n < drawn.samples; ++n) {
      d.scan.line_sx[slot][drawn.first + n * step] = points.sx[n];
      d.scan.line_sy[slot][drawn.first + n * step] = points.sy[n];
    }
  };
  if (last == 0) {
    refill(0, 0);
  } else {
    refill(0, stopped ? last - 1 : last);
    refill(1, last);
  }
}

// 5. Lines of different strides are joined where their posts meet: the
// previous line as the current one's samples, a behind marker (which the
// clipper never draws from) where the previous line has no post.
LinePoints joined_line(const LinePoints& previous, const DrawnLine& before, const DrawnLine& now,
                       std::vector<i16>& room) {
  const std::size_t n_all = static_cast<std::size_t>(now.samples);
  room.assign(3 * n_all, 0);
  i16 *sx = &room[0], *sy = &room[n_all], *dist = &room[2 * n_all];
  for (int n = 0; n < now.samples; ++n) {
    const int post = now.first + n * now.stride - before.first;
    const int m = post / before.stride;
    const bool shared = post >= 0 && post % before.stride == 0 && m < before.samples;
    sx[n] = shared ? previous.sx[m] : behind_marker_x;
    sy[n] = shared ? previous.sy[m] : behind_marker_y;
    dist[n] = shared ? previous.dist[m] : i16{0};
  }
  return {sx, sy, dist};
}

void draw_mesh(const DrawingRecords& d) {
  assert(d.view.step >= 1);  // the view commands keep skip >= 0 and below 32767
  // An empty grid has no line to draw and no post to read.
  if (d.quadrant.scan_line_count == 0 || d.quadrant.scan_point_count == 0) return;
  ProjectedLines lines(d, helpers_for(d));
  // 3. Project (ahead, in ProjectedLines); 4. the nearest line, always in
  // full.
  LinePoints previous = lines.line(0);
  draw_first_line(d.clipper, d.plot, previous, lines.plan[0].samples);
  // 5. Farther lines, toward the far edge, until a line lies wholly above
  // the screen; a line of another stride than the one before is joined to
  // it where their posts meet (the level of detail's step 5).
  int last = 0;
  bool stopped = false;
  std::vector<i16> joined_room;
  for (int k = 1; k < lines.count && !stopped; ++k) {
    const LinePoints line = lines.line(k);
    const DrawnLine &before = lines.plan[static_cast<std::size_t>(k - 1)], &now = lines.plan[static_cast<std::size_t>(k)];
    const bool aligned = before.stride == now.stride && before.first == now.first && before.samples == now.samples;
    const LinePoints nearer = aligned ? previous : joined_line(previous, before, now, joined_room);
    draw_next_line(d.clipper, d.plot, nearer, line, now.samples);
    stopped = d.clipper.line_above_screen == 1;
    previous = line;
    last = k;
  }
  leave_slots(d, lines, last, stopped);
}
}  // namespace

void draw_hidden_view(const DrawingRecords& d) {
  // 1. Reset; 2. frame; 3.-10. the mesh; 11. finish: trails and the
  // heading scale.
  reset_horizon_and_coverage(d.clipper);
  if (d.detail) build_detail_levels(*d.detail, d.map, d.arena);
  if (begin_drawing(d)) draw_mesh(d);
  end_drawing(d);
}
