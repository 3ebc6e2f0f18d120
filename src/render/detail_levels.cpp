// Level of detail: the block maxima, the highest post around a sample, and
// the plan of drawn lines, in the steps of docs/level-of-detail.md.
#include "render/detail_levels.h"

#include <algorithm>
#include <cmath>

#include "render/view_quadrant.h"
#include "terrain/terrain_grid.h"
#include "view/view_geometry.h"

namespace {
std::size_t block_index(int column, int row, int rows) {
  return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row);
}

int blocks(int posts, int b) { return ((posts - 1) >> b) + 1; }

// The scan-line index of the eye: the line it stands on, in posts, for the
// quadrant's numbering (0 = the edge farthest from the eye's side).
double eye_line(const ViewQuadrant& q, const MapHeader& m, const ViewGeometry& v) {
  const double units = m.post_spacing_m / 10.0;
  const double column = (v.view_x - m.area_x_min) / units, row = (v.view_y - m.area_y_min) / units;
  switch (q.view_quadrant) {
    case 1: return column;
    case 2: return m.ny - 1 - row;
    case 3: return m.nx - 1 - column;
    default: return row;
  }
}
}  // namespace

void build_detail_levels(DetailLevels& levels, const MapHeader& m, const FarArena& arena) {
  if (levels.nx == m.nx && levels.ny == m.ny && !levels.maxima.empty()) return;
  levels = DetailLevels{};
  if (m.nx < 2 || m.ny < 2) return;
  levels.nx = m.nx, levels.ny = m.ny;
  // Level 1 from the posts, each further level from the one before.
  for (int b = 1; (1 << (b - 1)) < std::max<int>(m.nx, m.ny); ++b) {
    const int columns = blocks(m.nx, b), rows = blocks(m.ny, b);
    std::vector<i16> level(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int i = 0; i < columns; ++i) {
      for (int k = 0; k < rows; ++k) {
        i16 top = -32768;
        for (int di = 0; di < 2; ++di) {
          for (int dk = 0; dk < 2; ++dk) {
            const int ci = 2 * i + di, ck = 2 * k + dk;
            if (b == 1) {
              if (ci < m.nx && ck < m.ny)
                top = std::max(top, grid_get(arena, m, static_cast<i16>(ci), static_cast<i16>(ck)));
            } else if (ci < blocks(m.nx, b - 1) && ck < blocks(m.ny, b - 1)) {
              top = std::max(top, levels.maxima[static_cast<std::size_t>(b - 2)]
                                               [block_index(ci, ck, blocks(m.ny, b - 1))]);
            }
          }
        }
        level[block_index(i, k, rows)] = top;
      }
    }
    levels.maxima.push_back(std::move(level));
  }
}

i16 highest_around(const DetailLevels& levels, const MapHeader& m, const FarArena& arena, int column, int row,
                   int radius) {
  const int c0 = std::max(column - radius, 0), c1 = std::min(column + radius, m.nx - 1);
  const int r0 = std::max(row - radius, 0), r1 = std::min(row + radius, m.ny - 1);
  i16 top = -32768;
  // 4.1 A radius of 2^b around a post on the 2^b grid: the window from
  // radius before to radius after is four blocks of level b exactly.
  const bool power_of_two = radius >= 2 && (radius & (radius - 1)) == 0;
  int b = 0;
  while (power_of_two && (1 << b) < radius) ++b;
  if (power_of_two && b <= static_cast<int>(levels.maxima.size()) && column % radius == 0 && row % radius == 0) {
    const std::vector<i16>& level = levels.maxima[static_cast<std::size_t>(b - 1)];
    const int rows = blocks(m.ny, b), columns = blocks(m.nx, b);
    const int i0 = column / radius - 1, k0 = row / radius - 1;
    // The block from the post itself on holds it, so a window cut by the
    // grid's west or south edge still counts the post.
    for (int i = std::max(i0, 0); i <= std::min(i0 + 1, columns - 1); ++i)
      for (int k = std::max(k0, 0); k <= std::min(k0 + 1, rows - 1); ++k) top = std::max(top, level[block_index(i, k, rows)]);
    return top;
  }
  // 4.2 A small window, post by post.
  if (radius < 2 || levels.maxima.empty()) {
    for (int i = c0; i <= c1; ++i)
      for (int k = r0; k <= r1; ++k) top = std::max(top, grid_get(arena, m, static_cast<i16>(i), static_cast<i16>(k)));
    return top;
  }
  // 4.3 A larger one by the blocks of the largest size not above the
  // radius that cover it: at most three a side.
  int covering = 1;
  while ((2 << covering) <= radius && covering < static_cast<int>(levels.maxima.size())) ++covering;
  const std::vector<i16>& level = levels.maxima[static_cast<std::size_t>(covering - 1)];
  const int rows = blocks(m.ny, covering);
  for (int i = c0 >> covering; i <= c1 >> covering; ++i)
    for (int k = r0 >> covering; k <= r1 >> covering; ++k) top = std::max(top, level[block_index(i, k, rows)]);
  return top;
}

std::vector<DrawnLine> plan_drawn_lines(const ViewQuadrant& q, const MapHeader& m, const ViewGeometry& v,
                                        float field_half_width, bool with_levels, PlanOrder order) {
  const int lines = q.scan_line_count, points = q.scan_point_count;
  const int step = v.step;
  std::vector<DrawnLine> plan;
  if (lines <= 0 || points <= 0) return plan;
  auto line_at = [&](int offset) { return order == PlanOrder::nearest_first ? lines - 1 - offset : offset; };
  if (!with_levels) {
    for (int offset = 0; offset < lines; offset += step) plan.push_back({line_at(offset), step, 0, (points - 1) / step + 1});
    return plan;
  }
  // 1. The eye's line, from which the distances are counted. The lines
  // behind it are drawn too (looking down, the ground just behind the eye
  // is in view), each cut to the few posts beside the eye (step 3).
  const double eye = eye_line(q, m, v);
  // The line of sight across the grid, and how far off it a post may lie.
  const double units = m.post_spacing_m / 10.0;
  double fx = v.target_x - v.view_x, fy = v.target_y - v.view_y;
  const double length = std::hypot(fx, fy);
  fx = length > 0 ? fx / length : 0, fy = length > 0 ? fy / length : 0;
  const double slope = detail_side_factor * widen(field_half_width);
  int stride = step;
  for (int offset = 0; offset < lines;) {
    const int line = line_at(offset);
    // 2. The stride for the line's distance from the eye, in posts: the
    // base while nearer than detail_near_posts, doubled with each doubling
    // beyond. The distance is taken along the line of sight, where the
    // line crosses it: looking along the diagonal, a line 100 posts from
    // the eye's is 141 posts off. The sight's share across the lines is
    // at least cos 45 degrees, the lines being those the sight crosses
    // most squarely; a sight straight up or down counts the lines' own
    // offset. A coarser stride begins only on a line whose offset it
    // divides, so the coarse lines fall on the finer ones' grid.
    const ScanLineWalk w = scan_line_walk(q, m, static_cast<i16>(line));
    const double dx = w.column_per_point * units, dy = w.row_per_point * units;
    const double across = length > 0 ? std::fabs(dx * fy - dy * fx) / std::hypot(dx, dy) : 1.0;
    const double distance = std::fabs(line - eye) / std::max(across, std::sqrt(0.5));
    int wanted = step;
    for (double reach = detail_near_posts; distance >= reach && wanted < step * detail_most_factor && wanted < points;
         reach *= 2)
      wanted *= 2;
    if (wanted < stride || offset % wanted == 0) stride = wanted;
    // 3. The posts of the line within the wedge |right| <= slope * forward
    // around the line of sight: two linear bounds on the post's number p.
    const double x0 = m.area_x_min + w.column_at_0 * units - v.view_x, y0 = m.area_y_min + w.row_at_0 * units - v.view_y;
    const double f0 = x0 * fx + y0 * fy, f1 = dx * fx + dy * fy;
    const double r0 = x0 * fy - y0 * fx, r1 = dx * fy - dy * fx;
    double lo = 0, hi = points - 1;
    for (const double sign : {1.0, -1.0}) {
      // slope * f(p) + sign * r(p) >= 0
      const double c0 = slope * f0 + sign * r0, c1 = slope * f1 + sign * r1;
      if (c1 > 0) lo = std::max(lo, -c0 / c1);
      else if (c1 < 0) hi = std::min(hi, -c0 / c1);
      else if (c0 < 0) hi = -1;
    }
    // The line through the eye itself (or just behind it) meets the wedge
    // in a post or none: the posts beside the eye's foot instead.
    if (lo > hi) {
      const double foot = -(x0 * dx + y0 * dy) / (dx * dx + dy * dy);
      lo = std::max(foot - 1, 0.0), hi = std::min(foot + 1, static_cast<double>(points - 1));
    }
    // One stride more either side, so the segments that leave the wedge are drawn.
    int first = 0, last = -1;
    if (lo <= hi) {
      first = std::max(0, (static_cast<int>(std::floor(lo)) / stride - 1) * stride);
      last = std::min((points - 1) / stride * stride, (static_cast<int>(std::ceil(hi)) / stride + 2) * stride);
    }
    if (last < first + stride) last = std::min(first + stride, (points - 1) / stride * stride);
    plan.push_back({line, stride, first, (last - first) / stride + 1});
    offset += stride;
  }
  return plan;
}
