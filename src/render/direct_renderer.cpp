// Direct renderer: every cell between the previous and the current scan line
// with a corner inside the frame is outlined whole; the drawing ends at the
// first line without a cell once a cell has been drawn. On a large map the
// lines come at the strides of the level of detail.
#include "render/direct_renderer.h"

#include <vector>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "base/screen.h"
#include "output/plot_device.h"
#include "render/detail_levels.h"
#include "render/scan_lines.h"
#include "render/view_basis.h"
#include "render/view_quadrant.h"
#include "view/view_geometry.h"

namespace {
bool inside(FramePoint c) {
  const double x = widen(c.sx), y = widen(c.sy);
  return x >= 0.0 && x < frame_inside_x && y >= 0.0 && y < frame_inside_y;
}

bool has_position(FramePoint c) { return std::isfinite(c.sx) && std::isfinite(c.sy); }

bool right_of_frame(FramePoint c) { return widen(c.sx) > frame_last_column; }
}  // namespace

CellFate classify_cell(const FramePoint corners[4]) {
  // One corner inside: drawn whole. A corner at the eye has no position,
  // and a cell with one is left out.
  if (std::any_of(corners, corners + 4, inside) && std::all_of(corners, corners + 4, has_position)) {
    return CellFate::draw;
  }
  // Wholly right of the frame, by a looser edge than the inside test.
  if (std::all_of(corners, corners + 4, right_of_frame)) return CellFate::end_of_line;
  return CellFate::skip;
}

namespace {
// Frame positions of the samples of the previous line (slot 0) and the
// current one (slot 1), each projected when a cell first needs it. A corner
// shared with the neighbouring cell, or with the next line's cells, is the
// same projection of the same stored point, so it is made once.
struct Corners {
  explicit Corners(int points)
      : at{std::vector<FramePoint>(static_cast<std::size_t>(points)), std::vector<FramePoint>(static_cast<std::size_t>(points))},
        known{std::vector<char>(static_cast<std::size_t>(points)), std::vector<char>(static_cast<std::size_t>(points))} {}
  std::vector<FramePoint> at[2];  // a line's samples, as many as it has
  std::vector<char> known[2];     // false until the sample is projected
};

// The outline of the cell whose right edge is at post j, `stride` posts
// wide, between the previous line and the current one, if it is drawn.
CellFate draw_cell(const DrawingRecords& d, Corners& corners, const DrawnLine lines[2], int j, int stride) {
  const ScanLines& b = d.scan;
  auto corner = [&](int slot, int post) {
    const int p = (post - lines[slot].first) / lines[slot].stride;
    // Only posts both lines hold make corners.
    assert((post - lines[slot].first) % lines[slot].stride == 0 && p >= 0 && p < lines[slot].samples);
    if (!corners.known[slot][p]) {
      corners.at[slot][p] = project_point(d.basis, d.view, d.field_half_width, b.line_x[slot][p],
                                          b.line_y[slot][p], b.line_z[slot][p]);
      corners.known[slot][p] = true;
    }
    return corners.at[slot][p];
  };
  // Corners 1, 2 on the previous line, 3, 4 on the current one.
  const FramePoint c[4] = {corner(0, j - stride), corner(0, j), corner(1, j - stride), corner(1, j)};
  const CellFate fate = classify_cell(c);
  if (fate == CellFate::draw) {
    // The closed path 1-2-4-3-1, each coordinate truncated toward zero.
    auto at = [](float v) { return trunc16(widen(v)); };
    plot_move(d.plot, at(c[0].sx), at(c[0].sy));
    plot_line(d.plot, at(c[1].sx), at(c[1].sy));
    plot_line(d.plot, at(c[3].sx), at(c[3].sy));
    plot_line(d.plot, at(c[2].sx), at(c[2].sy));
    plot_line(d.plot, at(c[0].sx), at(c[0].sy));
  }
  return fate;
}

// Reads the planned line's samples into a slot; past the base stride each
// height is the highest post around its sample (level of detail, step 4).
void fill_planned(const DrawingRecords& d, int slot, const DrawnLine& line) {
  ScanLines& b = d.scan;
  const ScanLineWalk walk = scan_line_walk(d.quadrant, d.map, static_cast<i16>(line.line));
  const DetailLevels* coarse = line.stride > d.view.step ? d.detail : nullptr;
  read_scan_posts(d, walk, {line.first, line.stride, line.samples}, {b.line_x[slot], b.line_y[slot], b.line_z[slot]},
                  coarse);
}

void draw_cells(const DrawingRecords& d) {
  assert(d.view.step >= 1);  // the view commands keep skip >= 0 and below 32767
  // An empty grid has no line to draw and no post to read.
  if (d.quadrant.scan_line_count == 0 || d.quadrant.scan_point_count == 0) return;
  scan_line_walk(d.quadrant, d.map, 0);  // the quadrant's check, before any line is planned
  // Every step-th line at the base stride, farthest first; on a large map
  // the strides and the posts of the level of detail.
  const std::vector<DrawnLine> plan = plan_drawn_lines(d.quadrant, d.map, d.view, d.field_half_width,
                                                       d.detail != nullptr, PlanOrder::farthest_first);
  ScanLines& b = d.scan;
  Corners corners(d.quadrant.scan_point_count);
  // The farthest line first, then toward the eye.
  DrawnLine lines[2] = {plan[0], plan[0]};  // the previous and the current line as planned
  fill_planned(d, 0, lines[0]);
  bool keep_drawing = true, nothing_drawn_yet = true;
  for (std::size_t k = 1; k < plan.size(); ++k) {
    lines[1] = plan[k];
    fill_planned(d, 1, lines[1]);
    if (!keep_drawing) break;
    keep_drawing = nothing_drawn_yet;
    // Cells as wide as the coarser of the two strides, on the posts both
    // lines hold: every stride is the base one times a power of two, and a
    // line's first post a multiple of its own stride.
    const int stride = std::max(lines[0].stride, lines[1].stride);
    auto last_post = [](const DrawnLine& l) { return l.first + (l.samples - 1) * l.stride; };
    const int from = std::max(lines[0].first, lines[1].first);
    const int to = std::min(last_post(lines[0]), last_post(lines[1]));
    for (int j = (from + stride - 1) / stride * stride + stride; j <= to; j += stride) {
      const CellFate fate = draw_cell(d, corners, lines, j, stride);
      if (fate == CellFate::draw) {
        keep_drawing = true;
        nothing_drawn_yet = false;
      } else if (fate == CellFate::end_of_line) {
        break;  // the rest of the line lies right of the frame too
      }
    }
    // The current line becomes the previous one, however the cells ended.
    const int samples = lines[1].samples, previous_samples = lines[0].samples;
    std::copy_n(b.line_x[1], samples, b.line_x[0]);
    std::copy_n(b.line_y[1], samples, b.line_y[0]);
    std::copy_n(b.line_z[1], samples, b.line_z[0]);
    lines[0] = lines[1];
    corners.at[0].swap(corners.at[1]);
    corners.known[0].swap(corners.known[1]);
    std::fill_n(corners.known[1].begin(), previous_samples, false);
  }
}
}  // namespace

void draw_terrain_direct(const DrawingRecords& d) {
  // Quadrant, basis, screen and colour; the cells, farthest first; trails and
  // the heading scale.
  if (d.detail) build_detail_levels(*d.detail, d.map, d.arena);
  if (begin_drawing(d)) draw_cells(d);
  end_drawing(d);
}
