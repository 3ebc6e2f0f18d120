// Horizon clipper: the floating horizon (topmost row drawn per column) and
// the coverage grid. A segment is scanned column by column against the
// horizon; its first visible run is drawn and raises the horizon, and a
// second run near its right end may be drawn without raising it. The step
// numbers are those of docs/hidden-line.md.
#include "render/horizon.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "output/plot_device.h"
#include "base/fatal.h"
#include "render/scan_lines.h"

// 1. Reset.
void reset_horizon_and_coverage(HorizonClipper& c) {
  std::fill(std::begin(c.horizon), std::end(c.horizon), static_cast<i16>(horizon_rows - 1));
  for (auto& column : c.coverage) std::fill(std::begin(column), std::end(column), i16{0});
}

i16 segment_y_at(const HorizonClipper& c, int x) {
  return trunc16(static_cast<double>(c.seg_y0) + c.seg_slope * static_cast<double>(x - c.seg_x0) + 0.4);
}

// 10. Coverage.
void mark_coverage(HorizonClipper& c, int xa, int xb, i16 d) {
  // Only columns that are multiples of 8 (the left column of a cell) count.
  for (int x = (xa + 7) / 8 * 8; x <= xb; x += 8) {
    const int col = x / 8;
    const int r0 = c.horizon[x] / 8;
    // The horizon never leaves the screen: a guard, not a case.
    if (r0 > coverage_rows - 1) raise_fatal(error_coverage_row);
    assert(r0 >= 0);
    // Down from the horizon's cell to the first cell already covered.
    for (int r = r0; r < coverage_rows; ++r) {
      if (c.coverage[col][r] != 0) break;
      c.coverage[col][r] = d;
    }
  }
}

namespace {
// 7. Vertical.
void draw_vertical(HorizonClipper& c, PlotDevice& plot, int x, int y1, int y2, i16 dmax) {
  // Off the screen sideways, or a single point.
  if (x < 0 || x >= horizon_columns || y1 == y2) return;
  // The upper end has the smaller row; hidden when it is not above the
  // horizon.
  int u = std::min(y1, y2), l = std::max(y1, y2);
  if (u >= horizon_rows || l < 0 || u >= c.horizon[x]) return;
  // Cut at the top row and at the horizon.
  u = std::max(u, 0);
  l = std::min(l, static_cast<int>(c.horizon[x]));
  // Drawn in the order the ends were given.
  const bool first_is_upper = y1 < y2;
  plot_move(plot, static_cast<i16>(x), static_cast<i16>(first_is_upper ? u : l));
  plot_line(plot, static_cast<i16>(x), static_cast<i16>(first_is_upper ? l : u));
  // The horizon rises to the upper end.
  c.horizon[x] = static_cast<i16>(u);
  mark_coverage(c, x, x, dmax);
}

// 8. Forward scan and 9. second piece, for a segment that is not vertical
// (the ends' distances are not looked at: dmax stands for both).
void draw_general(HorizonClipper& c, PlotDevice& plot, SegmentEnd from, SegmentEnd to, i16 dmax) {
  const int x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
  // The left end and the slope, rows per column (the same either way
  // round). Only the few segments that get this far need the division, and
  // of those the many one column wide not even that: dividing by 1 or -1 is
  // multiplying by it, to the bit and to the sign of a zero.
  const int columns = x2 - x1;
  const double slope = columns == 1 || columns == -1
                           ? static_cast<double>(y2 - y1) * static_cast<double>(columns)
                           : static_cast<double>(y2 - y1) / static_cast<double>(columns);
  int xb;
  if (x1 > x2) {
    c.seg_x0 = static_cast<i16>(x2), c.seg_y0 = static_cast<i16>(y2), xb = x1;
  } else {
    c.seg_x0 = static_cast<i16>(x1), c.seg_y0 = static_cast<i16>(y1), xb = x2;
  }
  c.seg_slope = slope;
  // segment_y_at for this segment, at the columns x0..xb the scans pass:
  // there the row lies between the two ends' rows (to within a rounding of
  // the slope, far less than the 0.4 added), so it is a 16-bit value already
  // and truncates without segment_y_at's saturation and NaN cases.
  assert(std::isfinite(slope));
  const double y0 = c.seg_y0;
  const int x0 = c.seg_x0;
  auto row_at = [y0, x0, slope](int x) {
    const double v = y0 + slope * static_cast<double>(x - x0) + 0.4;
    assert(v > -32768.0 && v < 32768.0);
    return static_cast<i16>(static_cast<int>(v));
  };
  // The rows of the columns the forward scan passes, for drawing and
  // raising the run it finds.
  i16 rows[horizon_columns];

  // 8. Forward scan for the first visible run. Columns left of the screen
  // are passed over without effect, so the scan starts at column 0 at the
  // earliest. A column is visible when its row is on the screen and not
  // below the horizon; one whose row is above the screen neither counts nor
  // ends the run. First the columns up to the first visible one: most
  // segments lie wholly under the horizon and end here.
  const int end = std::min(xb, horizon_columns - 1);
  int x = std::max<int>(c.seg_x0, 0);
  for (; x <= end; ++x) {
    const int y = rows[x] = row_at(x);
    // 0 <= y <= horizon, the horizon being a row of the screen.
    if (static_cast<unsigned>(y) <= static_cast<unsigned>(c.horizon[x])) break;
  }
  int first = -1, last = -1;
  if (x <= end) first = last = x++;
  // Then the run, which a hidden column ends unless it began and ended at
  // column 0.
  for (; first != -1 && x <= end; ++x) {
    const int y = rows[x] = row_at(x);
    if (y < 0) continue;
    if (y <= c.horizon[x]) {
      last = x;
    } else if (last > 0) {
      break;
    }
  }
  // Nothing visible.
  if (first == -1) return;
  // A run of more than one column is drawn and raises the horizon.
  if (first != last) {
    plot_move(plot, static_cast<i16>(first), rows[first]);
    plot_line(plot, static_cast<i16>(last), rows[last]);
    for (int u = first; u <= last; ++u) {
      if (rows[u] < c.horizon[u]) c.horizon[u] = rows[u];
    }
    mark_coverage(c, first, last, dmax);
  }
  // 9. Second piece: none when the run ended too close to the right end.
  if (last + 5 > xb) return;
  // The backward scan from the right end; columns right of the screen are
  // passed over without effect.
  int first2 = -1, last2 = -1;
  for (int u = std::min(xb, horizon_columns - 1); u >= last + 1; --u) {
    const int y = row_at(u);
    if (y < 0) continue;
    if (y <= c.horizon[u]) {
      if (first2 == -1) first2 = u;
      last2 = u;
    } else if (last2 > 0) {
      break;
    }
  }
  // The second piece, right to left, leaves the horizon as it was.
  if (first2 == -1 || first2 == last2) return;
  plot_move(plot, static_cast<i16>(first2), row_at(first2));
  plot_line(plot, static_cast<i16>(last2), row_at(last2));
}
}  // namespace

namespace {
// 6. Clip: the clipper's work on one segment, inlined into the line loops
// below.
inline void clip_segment(HorizonClipper& c, PlotDevice& plot, SegmentEnd first, SegmentEnd second) {
  const i16 x1 = first.x, y1 = first.y, d1 = first.d, x2 = second.x, y2 = second.y, d2 = second.d;
  // 6.1 The segment's distance is its farther end's.
  const i16 dmax = d2 > d1 ? d2 : d1;
  c.segment_off_right = 0;
  // 6.2 Wholly above the top row: nothing to draw.
  if (y1 < 0 && y2 < 0) return;
  // 6.3 This line reaches the screen's rows.
  c.line_above_screen = 0;
  // 6.4 Both ends right of the screen: the rest of the line is too.
  if (x1 >= horizon_columns && x2 >= horizon_columns) {
    c.segment_off_right = 1;
    return;
  }
  // 6.5 An end behind the eye: nothing to draw.
  if (x1 == behind_marker_x || x2 == behind_marker_x) return;
  // 6.6 Both ends left of the screen, or both below it: nothing to draw.
  if (x1 < 0 && x2 < 0) return;
  if (y1 >= horizon_rows && y2 >= horizon_rows) return;
  // 6.7 Vertical (step 7) or any other (steps 8 and 9).
  if (x1 == x2) {
    draw_vertical(c, plot, x1, y1, y2, dmax);
  } else {
    draw_general(c, plot, first, second, dmax);
  }
}
}  // namespace

void draw_hidden_segment(HorizonClipper& c, PlotDevice& plot, SegmentEnd first, SegmentEnd second) {
  clip_segment(c, plot, first, second);
}

namespace {
// From point n of line a to point m of line b.
inline void segment(HorizonClipper& c, PlotDevice& plot, const LinePoints& a, int n, const LinePoints& b, int m) {
  clip_segment(c, plot, SegmentEnd{a.sx[n], a.sy[n], a.dist[n]}, SegmentEnd{b.sx[m], b.sy[m], b.dist[m]});
}
}  // namespace

// 4. Nearest line.
void draw_first_line(HorizonClipper& c, PlotDevice& plot, const LinePoints& line, int samples) {
  const LinePoints a = line;  // a copy the clipper's stores cannot reach: read once
  for (int n = 1; n < samples; ++n) segment(c, plot, a, n - 1, a, n);
}

void draw_next_line(HorizonClipper& c, PlotDevice& plot, const LinePoints& previous, const LinePoints& line,
                    int samples) {
  const LinePoints before = previous, a = line;  // as in draw_first_line
  // 5. Farther lines. Cleared by the first segment that reaches row 0 or
  // below (6.3); still set after the line, it stops the drawing.
  c.line_above_screen = 1;
  for (int n = 1; n < samples; ++n) {
    // 5.1 Across to the nearer line, 5.2 along the new line.
    segment(c, plot, a, n, before, n);
    segment(c, plot, a, n - 1, a, n);
    // 5.3 The points run left to right: the rest lies right of the screen.
    if (c.segment_off_right == 1) break;
  }
}
