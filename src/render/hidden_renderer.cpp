// Hidden-line renderer: nearest line first, so that the floating horizon
// hides whatever lies behind terrain already drawn. Each sampled point is
// projected once and reused by the next line's cross segments.
#include "render/hidden_renderer.h"

#include <algorithm>
#include <cassert>

#include "output/plot_device.h"
#include "render/drawing.h"
#include "render/horizon.h"
#include "render/projection.h"
#include "render/scan_lines.h"
#include "session/session.h"

void project_line(Session& s, i16 slot) {
  ScanLines& b = s.scan;
  const int step = s.view.step;
  for (int p = 0; p < s.quadrant.scan_point_count; p += step) {
    const ScreenPoint q = project_point_hidden(s.basis, s.view, s.field_half_width, b.line_x[slot][p],
                                               b.line_y[slot][p], b.line_z[slot][p]);
    b.line_sx[slot][p] = q.sx;
    b.line_sy[slot][p] = q.sy;
  }
}

namespace {
void segment(Session& s, int slot1, int p1, int slot2, int p2) {
  const ScanLines& b = s.scan;
  draw_hidden_segment(s, b.line_sx[slot1][p1], b.line_sy[slot1][p1], b.line_dist[slot1][p1],
                      b.line_sx[slot2][p2], b.line_sy[slot2][p2], b.line_dist[slot2][p2]);
}
}  // namespace

void draw_first_line(Session& s) {
  const int step = s.view.step;
  for (int p = step; p < s.quadrant.scan_point_count; p += step) segment(s, 0, p - step, 0, p);
}

void draw_next_line(Session& s) {
  const int step = s.view.step;
  // 1. Cleared by the first segment that reaches row 0 or below.
  s.clipper.line_above_screen = 1;
  for (int p = step; p < s.quadrant.scan_point_count; p += step) {
    // 2.1 Across to the nearer line, 2.2 along the new line.
    segment(s, 1, p, 0, p);
    segment(s, 1, p - step, 1, p);
    // 2.3 The points run left to right: the rest lies right of the screen.
    if (s.clipper.segment_off_right == 1) break;
  }
}

namespace {
void shift_slots(ScanLines& b, int points) {
  std::copy_n(b.line_x[1], points, b.line_x[0]);
  std::copy_n(b.line_y[1], points, b.line_y[0]);
  std::copy_n(b.line_z[1], points, b.line_z[0]);
  std::copy_n(b.line_sx[1], points, b.line_sx[0]);
  std::copy_n(b.line_sy[1], points, b.line_sy[0]);
  std::copy_n(b.line_dist[1], points, b.line_dist[0]);
}

void draw_mesh(Session& s) {
  const int step = s.view.step;
  assert(step >= 1);  // the view commands keep skip >= 0 and below 32767
  const int lines = s.quadrant.scan_line_count;
  // An empty grid has no line to draw and no post to read.
  if (lines == 0 || s.quadrant.scan_point_count == 0) return;
  // 6. The nearest line, always in full.
  fill_scan_line(s, 0, static_cast<i16>(lines - 1));
  project_line(s, 0);
  draw_first_line(s);
  // 7. Toward the far edge, until a line lies wholly above the screen.
  for (int L = lines - 1 - step; L >= 0; L -= step) {
    fill_scan_line(s, 1, static_cast<i16>(L));
    project_line(s, 1);
    draw_next_line(s);
    if (s.clipper.line_above_screen == 1) break;
    shift_slots(s.scan, s.quadrant.scan_point_count);
  }
}
}  // namespace

void draw_hidden_view(Session& s) {
  // 1. A fresh coverage grid and horizon; 2.-5. quadrant, basis, screen and
  // colour; 6.-7. the mesh; 8.-9. trails and the heading scale.
  reset_horizon_and_coverage(s.clipper);
  if (begin_drawing(s)) draw_mesh(s);
  end_drawing(s);
}
