// Hidden-line renderer: nearest line first, so that the floating horizon
// hides whatever lies behind terrain already drawn. Each sampled point is
// projected once and reused by the next line's cross segments.
#include "render/hidden_renderer.h"

#include <algorithm>
#include <cassert>

#include "render/horizon.h"
#include "render/projection.h"
#include "render/scan_lines.h"
#include "render/view_quadrant.h"
#include "view/view_geometry.h"

void project_line(ScanLines& b, const ViewBasis& basis, const ViewGeometry& v, float field_half_width,
                  int points, i16 slot) {
  const int step = v.step;
  for (int p = 0; p < points; p += step) {
    const ScreenPoint q = project_point_hidden(basis, v, field_half_width, b.line_x[slot][p],
                                               b.line_y[slot][p], b.line_z[slot][p]);
    b.line_sx[slot][p] = q.sx;
    b.line_sy[slot][p] = q.sy;
  }
}

namespace {
void segment(HorizonClipper& c, PlotDevice& plot, const ScanLines& b, int slot1, int p1, int slot2, int p2) {
  draw_hidden_segment(c, plot, b.line_sx[slot1][p1], b.line_sy[slot1][p1], b.line_dist[slot1][p1],
                      b.line_sx[slot2][p2], b.line_sy[slot2][p2], b.line_dist[slot2][p2]);
}
}  // namespace

void draw_first_line(HorizonClipper& c, PlotDevice& plot, const ScanLines& b, int points, int step) {
  for (int p = step; p < points; p += step) segment(c, plot, b, 0, p - step, 0, p);
}

void draw_next_line(HorizonClipper& c, PlotDevice& plot, const ScanLines& b, int points, int step) {
  // 1. Cleared by the first segment that reaches row 0 or below.
  c.line_above_screen = 1;
  for (int p = step; p < points; p += step) {
    // 2.1 Across to the nearer line, 2.2 along the new line.
    segment(c, plot, b, 1, p, 0, p);
    segment(c, plot, b, 1, p - step, 1, p);
    // 2.3 The points run left to right: the rest lies right of the screen.
    if (c.segment_off_right == 1) break;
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

void draw_mesh(const DrawingRecords& d) {
  const int step = d.view.step;
  assert(step >= 1);  // the view commands keep skip >= 0 and below 32767
  const int lines = d.quadrant.scan_line_count;
  const int points = d.quadrant.scan_point_count;
  // An empty grid has no line to draw and no post to read.
  if (lines == 0 || points == 0) return;
  ScanLines& b = d.scan;
  auto fill_and_project = [&](i16 slot, int line) {
    fill_scan_line(b, d.quadrant, d.map, d.arena, d.view, slot, static_cast<i16>(line));
    project_line(b, d.basis, d.view, d.field_half_width, points, slot);
  };
  // 6. The nearest line, always in full.
  fill_and_project(0, lines - 1);
  draw_first_line(d.clipper, d.plot, b, points, step);
  // 7. Toward the far edge, until a line lies wholly above the screen.
  for (int L = lines - 1 - step; L >= 0; L -= step) {
    fill_and_project(1, L);
    draw_next_line(d.clipper, d.plot, b, points, step);
    if (d.clipper.line_above_screen == 1) break;
    shift_slots(b, points);
  }
}
}  // namespace

void draw_hidden_view(const DrawingRecords& d) {
  // 1. A fresh coverage grid and horizon; 2.-5. quadrant, basis, screen and
  // colour; 6.-7. the mesh; 8.-9. trails and the heading scale.
  reset_horizon_and_coverage(d.clipper);
  if (begin_drawing(d)) draw_mesh(d);
  end_drawing(d);
}
