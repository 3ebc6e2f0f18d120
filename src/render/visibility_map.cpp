// The map of what is visible, in numbered layers: 1. the frame, 2. the
// shaded and tinted posts as one block of pixels, 3. the field of view,
// 4. the trails, 5. the landmarks, 6. the eye and the target.
#include "render/visibility_map.h"

#include <algorithm>
#include <cmath>

#include "output/plot_device.h"
#include "render/projection.h"
#include "render/trail_drawing.h"
#include "render/view_basis.h"

MapLayout map_layout(int nx, int ny) {
  MapLayout l;
  if (nx <= 0 || ny <= 0) return l;
  l.scale = std::min(static_cast<double>(picture_width) / nx, static_cast<double>(picture_height) / ny);
  l.width = std::min(picture_width, static_cast<int>(nx * l.scale));
  l.height = std::min(picture_height, static_cast<int>(ny * l.scale));
  l.left = (picture_width - l.width) / 2;
  l.top = (picture_height - l.height) / 2;
  return l;
}

void map_pixel(const MapLayout& layout, int ny, double column, double row, double& x, double& y) {
  x = layout.left + (column + 0.5) * layout.scale;
  y = layout.top + (ny - 1 - row + 0.5) * layout.scale;
}

namespace {
// Palette ramps from dark to light: unseen ground in greys, seen ground in
// brown to yellow.
constexpr std::uint8_t unseen_ramp[] = {0, 8, 7};
constexpr std::uint8_t seen_ramp[] = {6, 14};

// 4 x 4 ordered dither thresholds, in sixteenths.
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Light on a slope, 0..1, from the north-west and 45 degrees up.
double hill_shade(const HeightField& f, int column, int row) {
  auto h = [&](int c, int r) {
    return static_cast<double>(post_height(f, std::clamp(c, 0, f.nx - 1), std::clamp(r, 0, f.ny - 1)));
  };
  const double dx = (h(column + 1, row) - h(column - 1, row)) / (2 * f.post_spacing);
  const double dy = (h(column, row + 1) - h(column, row - 1)) / (2 * f.post_spacing);
  const double light = 1 / std::sqrt(3.0);
  return std::clamp((dx * light - dy * light + light) / std::sqrt(1 + dx * dx + dy * dy), 0.0, 1.0);
}

template <std::size_t N>
std::uint8_t dithered(const std::uint8_t (&ramp)[N], double shade, int x, int y) {
  const double at = shade * (N - 1);
  const int low = std::min(static_cast<int>(at), static_cast<int>(N) - 1);
  const bool up = low + 1 < static_cast<int>(N) && (at - low) * 16 > bayer[y & 3][x & 3];
  return ramp[low + (up ? 1 : 0)];
}

i16 pixel16(double v) { return trunc16(std::floor(v + 0.5)); }

void line(PlotDevice& plot, double x0, double y0, double x1, double y1) {
  plot_move(plot, pixel16(x0), pixel16(y0));
  plot_line(plot, pixel16(x1), pixel16(y1));
}

// A square of half-side r about (x, y), drawn from its top left corner.
void square(PlotDevice& plot, double x, double y, double r) {
  line(plot, x - r, y - r, x + r, y - r);
  line(plot, x + r, y - r, x + r, y + r);
  line(plot, x + r, y + r, x - r, y + r);
  line(plot, x - r, y + r, x - r, y - r);
}

// A ray from (x, y) along (dx, dy), in the map's pixels.
struct PixelRay {
  double x, y;    // where it starts
  double dx, dy;  // its direction, per unit of t
};

// The part t0..t1 of the ray inside the map's pixels (Liang-Barsky); false
// when it misses them.
bool clip_ray(const MapLayout& l, const PixelRay& ray, double& t0, double& t1) {
  const double x = ray.x, y = ray.y, dx = ray.dx, dy = ray.dy;
  t0 = 0;
  t1 = INFINITY;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x - l.left, l.left + l.width - 1 - x, y - l.top, l.top + l.height - 1 - y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  return t0 <= t1 && std::isfinite(t1);
}
}  // namespace

void draw_visibility_map(const DrawingRecords& d, const HeightField& f, const VisibilityRaster& seen,
                         const std::vector<Landmark>& landmarks) {
  PlotDevice& plot = d.plot;
  // 1. The frame, as every drawing begins it.
  compute_view_basis(d.basis, d.view);
  begin_frame(plot);
  const MapLayout layout = map_layout(f.nx, f.ny);
  if (layout.width > 0 && layout.height > 0) {
    // 2. Each pixel shows the post whose cell it lies in.
    std::vector<double> shade(f.heights.size());
    for (int r = 0; r < f.ny; ++r)
      for (int c = 0; c < f.nx; ++c) shade[static_cast<std::size_t>(post_index(f, c, r))] = hill_shade(f, c, r);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height));
    for (int y = 0; y < layout.height; ++y) {
      const int row = f.ny - 1 - std::min(f.ny - 1, static_cast<int>(y / layout.scale));
      for (int x = 0; x < layout.width; ++x) {
        const int column = std::min(f.nx - 1, static_cast<int>(x / layout.scale));
        const std::size_t post = static_cast<std::size_t>(post_index(f, column, row));
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.width) + static_cast<std::size_t>(x)] =
            seen.visible[post] ? dithered(seen_ramp, shade[post], x, y) : dithered(unseen_ramp, shade[post], x, y);
      }
    }
    plot_pixels(plot, static_cast<i16>(layout.left), static_cast<i16>(layout.top), layout.width, layout.height,
                pixels.data());

    const SightPoint eye = eye_point(d.map, d.view);
    double ex, ey;
    map_pixel(layout, f.ny, eye.column, eye.row, ex, ey);
    // 3. The edges of the field of view: the directions that reach the
    // picture's left and right edges, forward -+ field_half_width * right.
    plot_colour(plot, map_eye_colour);
    if (!basis_is_degenerate(d.basis)) {
      const double fx = d.view.target_x - d.view.view_x, fy = d.view.target_y - d.view.view_y;
      const double length = std::sqrt(fx * fx + fy * fy);
      for (const double side : {-1.0, 1.0}) {
        const double dx = fx / length + side * widen(d.field_half_width) * widen(d.basis.right[0]);
        const double dy = fy / length + side * widen(d.field_half_width) * widen(d.basis.right[1]);
        double t0, t1;
        // Screen y grows southward.
        if (length > 0 && clip_ray(layout, PixelRay{ex, ey, dx, -dy}, t0, t1)) {
          line(plot, ex + t0 * dx, ey - t0 * dy, ex + t1 * dx, ey - t1 * dy);
        }
      }
    }
    // 4. The trails, in their colours, from the store words.
    if (d.trails_present == 1) {
      double px = 0, py = 0;
      const bool whole = walk_trail_store(
          d.arena, d.trails, [&plot](i16 colour) { plot_colour(plot, colour); },
          [&](i32 x, i32 y, i16, bool first) {
            double qx, qy;
            map_pixel(layout, f.ny, x / f.post_spacing, y / f.post_spacing, qx, qy);
            if (!first) line(plot, px, py, qx, qy);
            px = qx, py = qy;
          });
      if (!whole) trail_error(d.trails_present, d.text);
    }
    // 5. The landmarks: a triangle for a summit, a square for another named
    // point, red when seen and blue when not.
    for (const Landmark& l : landmarks) {
      double x, y;
      map_pixel(layout, f.ny, l.place.column, l.place.row, x, y);
      plot_colour(plot, l.visible ? map_seen_landmark_colour : map_unseen_landmark_colour);
      if (l.summit) {
        line(plot, x - 3, y + 2, x + 3, y + 2);
        line(plot, x + 3, y + 2, x, y - 3);
        line(plot, x, y - 3, x - 3, y + 2);
      } else {
        square(plot, x, y, 2);
      }
    }
    // 6. The eye as a square, the target as a cross.
    plot_colour(plot, map_eye_colour);
    square(plot, ex, ey, 3);
    const SightPoint target = post_place(d.map, d.view.target_x, d.view.target_y);
    double tx, ty;
    map_pixel(layout, f.ny, target.column, target.row, tx, ty);
    line(plot, tx - 3, ty - 3, tx + 3, ty + 3);
    line(plot, tx - 3, ty + 3, tx + 3, ty - 3);
  }
  end_frame(plot);
}
