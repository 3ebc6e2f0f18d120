// Projection: the unit direction from the eye, its components along the
// horizontal right vector and the up vector, scaled to pixels from the frame
// centre. Every stored intermediate is rounded to float where the drawings
// depend on it.
#include "render/projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/screen.h"
#include "render/double_lanes.h"
#include "render/scan_lines.h"
#include "view/view_geometry.h"

void compute_view_basis(ViewBasis& b, const ViewGeometry& v) {
  // 1. Eye to target.
  float* f = b.forward;
  f[0] = to_float(v.target_x - v.view_x);
  f[1] = to_float(v.target_y - v.view_y);
  f[2] = to_float(v.target_z - v.view_z);
  // 2. Normalised by its float length.
  const float L = to_float(std::sqrt(widen(f[0]) * widen(f[0]) + widen(f[1]) * widen(f[1]) +
                                     widen(f[2]) * widen(f[2])));
  for (float& c : b.forward) c = to_float(widen(c) / widen(L));
  // 3. Horizontal right, from the normalised forward.
  float* r = b.right;
  r[0] = f[1];
  r[1] = -f[0];
  const float L2 = to_float(std::sqrt(widen(r[0]) * widen(r[0]) + widen(r[1]) * widen(r[1])));
  for (float& c : b.right) c = to_float(widen(c) / widen(L2));
  // 4. up = right x forward.
  b.up[0] = to_float(widen(r[1]) * widen(f[2]));
  b.up[1] = to_float(-widen(r[0]) * widen(f[2]));
  b.up[2] = to_float(widen(r[0]) * widen(f[1]) - widen(r[1]) * widen(f[0]));
}

bool basis_is_degenerate(const ViewBasis& b) {
  // A zero length (L or L2) turns the components into NaN; a length that
  // overflows the float range leaves a zero forward, whose right has length
  // 0 and so turns NaN as well.
  for (float c : b.forward) if (!std::isfinite(c)) return true;
  for (float c : b.right) if (!std::isfinite(c)) return true;
  for (float c : b.up) if (!std::isfinite(c)) return true;
  return false;
}

namespace {
// Components a (along right) and b (along up) of the unit direction of d;
// d is normalised in place with inv = 1 / |d| stored as float.
struct Components {
  float a, b;
};
Components unit_components(const ViewBasis& basis, float d[3], float inv) {
  for (int k = 0; k < 3; ++k) d[k] = to_float(widen(d[k]) * widen(inv));
  const float a = to_float(widen(d[0]) * widen(basis.right[0]) + widen(d[1]) * widen(basis.right[1]));
  const float b = to_float(widen(d[0]) * widen(basis.up[0]) + widen(d[1]) * widen(basis.up[1]) +
                           widen(d[2]) * widen(basis.up[2]));
  return {a, b};
}

double length(const float d[3]) {
  return std::sqrt(widen(d[0]) * widen(d[0]) + widen(d[1]) * widen(d[1]) + widen(d[2]) * widen(d[2]));
}

// Pixel position with the given centre; an undefined direction gives the
// behind markers instead of converting a NaN or an infinity.
ScreenPoint screen_pixel(Components c, float field_half_width, double centre_x, double centre_y) {
  const double sx = 320.0 * widen(c.a) / widen(field_half_width) + centre_x;
  const double sy = centre_y + (-320.0 * widen(c.b)) / widen(field_half_width);
  if (!std::isfinite(sx) || !std::isfinite(sy)) return {behind_marker_x, behind_marker_y};
  return {trunc16(sx), trunc16(sy)};
}
}  // namespace

FramePoint project_point(const ViewBasis& b, const ViewGeometry& v, float field_half_width,
                         float x, float y, float z) {
  // Eye to point,
  float d[3] = {to_float(widen(x) - v.view_x), to_float(widen(y) - v.view_y),
                to_float(widen(z) - v.view_z)};
  // its unit direction and the direction's two components,
  const Components c = unit_components(b, d, to_float(1.0 / length(d)));
  // scaled about the frame's centre.
  return {to_float(320.0 * widen(c.a) / widen(field_half_width) + 320.0),
          to_float(240.0 + (-320.0 * widen(c.b)) / widen(field_half_width))};
}

ScreenPoint project_point_hidden(const ViewBasis& b, const ViewGeometry& v, float field_half_width,
                                 float x, float y, float z) {
  float d[3] = {to_float(widen(x) - v.view_x), to_float(widen(y) - v.view_y),
                to_float(widen(z) - v.view_z)};
  // In front of the eye: d against the unnormalised line of sight.
  const float depth = to_float(widen(d[0]) * (v.target_x - v.view_x) +
                               widen(d[1]) * (v.target_y - v.view_y) +
                               widen(d[2]) * (v.target_z - v.view_z));
  if (depth < 0.0f) return {behind_marker_x, behind_marker_y};
  const Components c = unit_components(b, d, to_float(1.0 / length(d)));
  return screen_pixel(c, field_half_width, frame_centre_x, frame_centre_y);
}

namespace {
// The view's values as the two-lane projection uses them, widened and
// doubled up once for a whole line rather than for every pair of points.
struct ViewLanes {
  lanes::Lanes eye[3];     // view_x, view_y, view_z
  lanes::Lanes sight[3];   // target - eye, the unnormalised line of sight
  lanes::Lanes right[2];   // the basis, widened
  lanes::Lanes up[3];
  lanes::Lanes half;       // field_half_width, widened
};

ViewLanes view_lanes(const ViewBasis& b, const ViewGeometry& v, float field_half_width) {
  using lanes::splat;
  return {{splat(v.view_x), splat(v.view_y), splat(v.view_z)},
          {splat(v.target_x - v.view_x), splat(v.target_y - v.view_y), splat(v.target_z - v.view_z)},
          {splat(widen(b.right[0])), splat(widen(b.right[1]))},
          {splat(widen(b.up[0])), splat(widen(b.up[1])), splat(widen(b.up[2]))},
          splat(widen(field_half_width))};
}

// The first half of the projection of points n and n + 1, lane by lane:
// steps 1.-2. of project_point_hidden and eye_distance.
struct TwoMeasured {
  lanes::Lanes d[3];   // eye to point, stored as float
  lanes::Lanes len;    // its length
  lanes::Lanes depth;  // along the unnormalised line of sight, stored as float
};
TwoMeasured measure_two(const ViewLanes& w, const float* x, const float* y, const float* z, i16* dist) {
  using namespace lanes;
  TwoMeasured m;
  const Lanes dx = m.d[0] = round_to_float(sub(widen2(x), w.eye[0]));
  const Lanes dy = m.d[1] = round_to_float(sub(widen2(y), w.eye[1]));
  const Lanes dz = m.d[2] = round_to_float(sub(widen2(z), w.eye[2]));
  // The length, shared by the distance and the unit direction.
  m.len = sqrt(add(add(mul(dx, dx), mul(dy, dy)), mul(dz, dz)));
  // The distance: NaN gives 0 (the low 16 bits of what it truncates to),
  // and a length from 2^31 - 1 on 2^31 - 1 itself.
  truncate_low16(min(pick(is_nan(m.len), splat(0.0), m.len), splat(2147483647.0)), dist);
  // In front of the eye: d against the unnormalised line of sight.
  m.depth = round_to_float(add(add(mul(dx, w.sight[0]), mul(dy, w.sight[1])), mul(dz, w.sight[2])));
  return m;
}

// The second half: steps 3.-4., the unit direction, its components and the
// pixel.
void place_two(const ViewLanes& w, const TwoMeasured& m, i16* sx, i16* sy) {
  using namespace lanes;
  const Lanes inv = round_to_float(div(splat(1.0), m.len));
  const Lanes ux = round_to_float(mul(m.d[0], inv));
  const Lanes uy = round_to_float(mul(m.d[1], inv));
  const Lanes uz = round_to_float(mul(m.d[2], inv));
  const Lanes ca = round_to_float(add(mul(ux, w.right[0]), mul(uy, w.right[1])));
  const Lanes cb = round_to_float(add(add(mul(ux, w.up[0]), mul(uy, w.up[1])), mul(uz, w.up[2])));
  // Scaled about the centre (320.4, 240.4).
  const Lanes px = add(div(mul(splat(320.0), ca), w.half), splat(frame_centre_x));
  const Lanes py = add(splat(frame_centre_y), div(mul(splat(-320.0), cb), w.half));
  // Behind the eye, or no direction (p - p is NaN exactly when p is
  // infinite or NaN): the markers; else truncated to 16 bits, saturating.
  const Mask marked = either(less(m.depth, splat(0.0)), is_nan(add(sub(px, px), sub(py, py))));
  auto screen = [&](Lanes p, double marker, i16* out) {
    truncate_to_i16(pick(marked, splat(marker), max(min(p, splat(32767.0)), splat(-32768.0))), out);
  };
  screen(px, behind_marker_x, sx);
  screen(py, behind_marker_y, sy);
}
}  // namespace

void project_points_hidden(const ViewBasis& b, const ViewGeometry& v, float field_half_width, int count,
                           const WorldPoints& in, const ScreenPoints& out) {
  const float *x = in.x, *y = in.y, *z = in.z;
  i16 *sx = out.sx, *sy = out.sy, *dist = out.dist;
  const ViewLanes w = view_lanes(b, v, field_half_width);
  // In two passes over a block of points: each pass's chain of dependent
  // operations is short, so the processor works on many points at once
  // instead of waiting on one point's long chain.
  constexpr int block = 64;
  TwoMeasured measured[block / 2];
  int n = 0;
  while (n + 1 < count) {
    const int pairs = std::min(block, count - n) / 2;
    for (int p = 0; p < pairs; ++p) {
      const int at = n + 2 * p;
      measured[p] = measure_two(w, &x[at], &y[at], &z[at], &dist[at]);
    }
    for (int p = 0; p < pairs; ++p) place_two(w, measured[p], &sx[n + 2 * p], &sy[n + 2 * p]);
    n += 2 * pairs;
  }
  // An odd point out, on its own.
  if (n < count) {
    const ScreenPoint q = project_point_hidden(b, v, field_half_width, x[n], y[n], z[n]);
    sx[n] = q.sx;
    sy[n] = q.sy;
    dist[n] = eye_distance(v, x[n], y[n], z[n]);
  }
}

TrailPoint project_point_trail(const ViewBasis& b, const ViewGeometry& v, float field_half_width,
                               float x, float y, float z) {
  float e[3] = {to_float(widen(x) - v.view_x), to_float(widen(y) - v.view_y),
                to_float(widen(z) - v.view_z)};
  // The length is stored first and the inverse taken of the stored value.
  const float len = to_float(length(e));
  // Beyond the float range the distance is as far as 16 bits reach.
  const i16 dist = std::isfinite(len) ? trunc16(widen(len)) : std::numeric_limits<i16>::max();
  const Components c = unit_components(b, e, to_float(1.0 / widen(len)));
  const ScreenPoint p = screen_pixel(c, field_half_width, frame_centre_x, frame_centre_y);
  return {p.sx, p.sy, dist};
}
