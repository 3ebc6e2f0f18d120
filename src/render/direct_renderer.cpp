// Direct renderer: every cell between the previous and the current scan line
// with a corner inside the frame is outlined whole; the drawing ends at the
// first line without a cell once a cell has been drawn.
#include "render/direct_renderer.h"

#include <algorithm>
#include <cmath>

#include "output/plot_device.h"
#include "render/heading_scale.h"
#include "render/projection.h"
#include "render/scan_lines.h"
#include "render/view_quadrant.h"
#include "session/session.h"

bool corner_inside_frame(FramePoint c) {
  const double x = widen(c.sx), y = widen(c.sy);
  return x >= 0.0 && x < 639.4 && y >= 0.0 && y < 479.4;
}

namespace {
bool finite(FramePoint c) { return std::isfinite(c.sx) && std::isfinite(c.sy); }

enum class Cell { drawn, skipped, right_of_frame };

// Draws the cell whose right edge is at post j, or says why it was not
// drawn.
Cell draw_cell(Session& s, int j, int step) {
  const ScanLines& b = s.scan;
  auto corner = [&](int slot, int p) {
    return project_point(s.basis, s.view, s.field_half_width, b.line_x[slot][p], b.line_y[slot][p],
                         b.line_z[slot][p]);
  };
  // 1. Corners 1, 2 on the previous line, 3, 4 on the current one.
  const FramePoint c[4] = {corner(0, j - step), corner(0, j), corner(1, j - step), corner(1, j)};
  // 2. One corner inside: the closed outline 1-2-4-3-1. A corner at the eye
  // has no position, and a cell with one is left out.
  if (std::any_of(c, c + 4, corner_inside_frame) && std::all_of(c, c + 4, finite)) {
    auto at = [](float v) { return trunc16(widen(v)); };
    plot_move(s, at(c[0].sx), at(c[0].sy));
    plot_line(s, at(c[1].sx), at(c[1].sy));
    plot_line(s, at(c[3].sx), at(c[3].sy));
    plot_line(s, at(c[2].sx), at(c[2].sy));
    plot_line(s, at(c[0].sx), at(c[0].sy));
    return Cell::drawn;
  }
  // 3. Wholly right of the frame (a looser edge than the inside test).
  if (std::all_of(c, c + 4, [](FramePoint p) { return widen(p.sx) > 639.0; })) {
    return Cell::right_of_frame;
  }
  return Cell::skipped;
}

void draw_cells(Session& s) {
  const int step = s.view.step;
  const int lines = s.quadrant.scan_line_count;
  const int points = s.quadrant.scan_point_count;
  ScanLines& b = s.scan;
  // 5.-6. The farthest line first.
  fill_scan_line(s, 0, 0);
  bool keep_drawing = true, nothing_drawn_yet = true;
  // 7. Toward the eye.
  for (int line = step; line < lines; line += step) {
    fill_scan_line(s, 1, static_cast<i16>(line));
    if (!keep_drawing) break;
    keep_drawing = nothing_drawn_yet;
    for (int j = step; j < points; j += step) {
      const Cell cell = draw_cell(s, j, step);
      if (cell == Cell::drawn) {
        keep_drawing = true;
        nothing_drawn_yet = false;
      } else if (cell == Cell::right_of_frame) {
        break;
      }
    }
    // The current line becomes the previous one, however the cells ended.
    std::copy_n(b.line_x[1], points, b.line_x[0]);
    std::copy_n(b.line_y[1], points, b.line_y[0]);
    std::copy_n(b.line_z[1], points, b.line_z[0]);
  }
}
}  // namespace

void draw_terrain_direct(Session& s) {
  const bool screen = s.plot.to_postscript == 0;
  plot_forget_end_point(s.plot);
  // 1.-2.
  choose_view_quadrant(s.quadrant, s.view, s.map);
  compute_view_basis(s.basis, s.view);
  // 3. The screen picture (a PostScript page leaves the display alone);
  // console text printed while it is drawn lands in it.
  if (screen) {
    display_graphics_mode(s.display);
    s.display.capture_text = true;
  }
  // 4. Terrain in light grey.
  plot_colour(s, 7);
  // 5.-8. A view without a direction shows no terrain and no trails.
  if (!basis_is_degenerate(s.basis)) {
    draw_cells(s);
    // trails: draw_trails(s) when trails_present == 1
  }
  // 9.
  print_heading_scale(s);
  s.display.capture_text = false;
}
