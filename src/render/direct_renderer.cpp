// Direct renderer: every cell between the previous and the current scan line
// with a corner inside the frame is outlined whole; the drawing ends at the
// first line without a cell once a cell has been drawn.
#include "render/direct_renderer.h"

#include <vector>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "base/screen.h"
#include "output/plot_device.h"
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
// Frame positions of the posts of the previous line (slot 0) and the current
// one (slot 1), each projected when a cell first needs it. A corner shared
// with the neighbouring cell, or with the next line's cells, is the same
// projection of the same stored point, so it is made once.
struct Corners {
  explicit Corners(int points)
      : at{std::vector<FramePoint>(static_cast<std::size_t>(points)), std::vector<FramePoint>(static_cast<std::size_t>(points))},
        known{std::vector<char>(static_cast<std::size_t>(points)), std::vector<char>(static_cast<std::size_t>(points))} {}
  std::vector<FramePoint> at[2];  // a line's posts, as many as it has
  std::vector<char> known[2];     // false until the post is projected
};

// The outline of the cell whose right edge is at post j, if it is drawn.
CellFate draw_cell(const DrawingRecords& d, Corners& corners, int j, int step) {
  const ScanLines& b = d.scan;
  auto corner = [&](int slot, int p) {
    if (!corners.known[slot][p]) {
      corners.at[slot][p] = project_point(d.basis, d.view, d.field_half_width, b.line_x[slot][p],
                                          b.line_y[slot][p], b.line_z[slot][p]);
      corners.known[slot][p] = true;
    }
    return corners.at[slot][p];
  };
  // Corners 1, 2 on the previous line, 3, 4 on the current one.
  const FramePoint c[4] = {corner(0, j - step), corner(0, j), corner(1, j - step), corner(1, j)};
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

void draw_cells(const DrawingRecords& d) {
  const int step = d.view.step;
  assert(step >= 1);  // the view commands keep skip >= 0 and below 32767
  const int lines = d.quadrant.scan_line_count;
  const int points = d.quadrant.scan_point_count;
  // An empty grid has no line to draw and no post to read.
  if (lines == 0 || points == 0) return;
  ScanLines& b = d.scan;
  Corners corners(points);
  auto fill = [&](i16 slot, int line) {
    fill_scan_line(d, slot, static_cast<i16>(line));
  };
  // The farthest line first,
  fill(0, 0);
  bool keep_drawing = true, nothing_drawn_yet = true;
  // then toward the eye.
  for (int line = step; line < lines; line += step) {
    fill(1, line);
    if (!keep_drawing) break;
    keep_drawing = nothing_drawn_yet;
    for (int j = step; j < points; j += step) {
      const CellFate fate = draw_cell(d, corners, j, step);
      if (fate == CellFate::draw) {
        keep_drawing = true;
        nothing_drawn_yet = false;
      } else if (fate == CellFate::end_of_line) {
        break;  // the rest of the line lies right of the frame too
      }
    }
    // The current line becomes the previous one, however the cells ended.
    std::copy_n(b.line_x[1], points, b.line_x[0]);
    std::copy_n(b.line_y[1], points, b.line_y[0]);
    std::copy_n(b.line_z[1], points, b.line_z[0]);
    corners.at[0].swap(corners.at[1]);
    corners.known[0].swap(corners.known[1]);
    std::fill(corners.known[1].begin(), corners.known[1].end(), false);
  }
}
}  // namespace

void draw_terrain_direct(const DrawingRecords& d) {
  // Quadrant, basis, screen and colour; the cells, farthest first; trails and
  // the heading scale.
  if (begin_drawing(d)) draw_cells(d);
  end_drawing(d);
}
