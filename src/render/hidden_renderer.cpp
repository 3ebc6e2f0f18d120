// Hidden-line renderer: nearest line first, so that the floating horizon
// hides whatever lies behind terrain already drawn. Each sampled point is
// projected once, ahead of the clipper (projected_lines), and reused by the
// next line's cross segments. The step numbers are those of
// docs/hidden-line.md.
#include "render/hidden_renderer.h"

#include <cassert>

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
  const int step = d.view.step;
  auto refill = [&](i16 slot, int k) {
    const int line = d.quadrant.scan_line_count - 1 - k * step;
    fill_scan_line(d.scan, d.quadrant, d.map, d.arena, d.view, slot, static_cast<i16>(line));
    const LinePoints points = lines.line(k);
    for (int n = 0; n < lines.samples; ++n) {
      d.scan.line_sx[slot][n * step] = points.sx[n];
      d.scan.line_sy[slot][n * step] = points.sy[n];
    }
  };
  if (last == 0) {
    refill(0, 0);
  } else {
    refill(0, stopped ? last - 1 : last);
    refill(1, last);
  }
}

void draw_mesh(const DrawingRecords& d) {
  assert(d.view.step >= 1);  // the view commands keep skip >= 0 and below 32767
  // An empty grid has no line to draw and no post to read.
  if (d.quadrant.scan_line_count == 0 || d.quadrant.scan_point_count == 0) return;
  ProjectedLines lines(d, helpers_for(d));
  // 3. Project (ahead, in ProjectedLines); 4. the nearest line, always in
  // full.
  LinePoints previous = lines.line(0);
  draw_first_line(d.clipper, d.plot, previous, lines.samples);
  // 5. Farther lines, toward the far edge, until a line lies wholly above
  // the screen.
  int last = 0;
  bool stopped = false;
  for (int k = 1; k < lines.count && !stopped; ++k) {
    const LinePoints line = lines.line(k);
    draw_next_line(d.clipper, d.plot, previous, line, lines.samples);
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
  if (begin_drawing(d)) draw_mesh(d);
  end_drawing(d);
}
