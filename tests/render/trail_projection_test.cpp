// The trail projection against the hidden-line projection: both finish on
// the centre (320.4, 240.4), so a trail point in front of the eye lands on
// the pixel a terrain point at the same place gets, and a trail drawn on the
// ground runs along the terrain lines of "v". The one difference between the
// two forms: the trail form rounds the length to float before inverting it
// (the length is also the point's distance), the hidden-line form inverts
// the exact length. Where the two inverses differ by that rounding, a pixel
// may move by one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "render/projection.h"
#include "render/scan_lines.h"
#include "support/scene.h"
#include "render/trail_drawing.h"
#include "view/view_geometry.h"

namespace {
struct View {
  const char* name;
  double eye[3], target[3];
};
// Views of the test region (internal units): level, steep, from the sides,
// far off and at large coordinates, where the float rounding of the
// differences matters.
const View views[] = {
    {"level, north", {0, 0, 10}, {0, 100, 10}},
    {"steeply down", {50, 50, 300}, {60, 70, 0}},
    {"east, a little down", {-200, 30, 80}, {100, 40, 20}},
    {"south-west", {500, 500, 150}, {200, 180, 40}},
    {"far, north", {598.504155, -916.432856, 100.470945}, {598.498328, 583.570668, 48.186664}},
    {"large coordinates", {3000.3, 2500.7, 220.1}, {3400.1, 2900.9, 180.6}},
    {"looking up", {10, 10, 5}, {40, 90, 60}},
};

void set_view(SceneRecords& s, const View& view) {
  ViewGeometry& v = s.view;
  v.view_x = view.eye[0], v.view_y = view.eye[1], v.view_z = view.eye[2];
  v.target_x = view.target[0], v.target_y = view.target[1], v.target_z = view.target[2];
  compute_view_basis(s.basis, v);
}

// Whether the two forms normalise the point's direction by the same float.
bool inverses_agree(const ViewGeometry& v, float x, float y, float z) {
  const float e[3] = {to_float(widen(x) - v.view_x), to_float(widen(y) - v.view_y), to_float(widen(z) - v.view_z)};
  const double len = std::sqrt(widen(e[0]) * widen(e[0]) + widen(e[1]) * widen(e[1]) + widen(e[2]) * widen(e[2]));
  return to_float(1.0 / len) == to_float(1.0 / widen(to_float(len)));
}

// The trail pixel against the hidden-line pixel of the same point; returns
// whether the inverses agreed (and so the pixels must be equal).
bool expect_same_pixel(const ViewGeometry& v, float x, float y, float z, TrailPoint t, ScreenPoint h) {
  const bool agree = inverses_agree(v, x, y, z);
  if (agree) {
    EXPECT_EQ(t.sx, h.sx) << x << " " << y << " " << z;
    EXPECT_EQ(t.sy, h.sy) << x << " " << y << " " << z;
  } else {
    EXPECT_NEAR(t.sx, h.sx, 1) << x << " " << y << " " << z;
    EXPECT_NEAR(t.sy, h.sy, 1) << x << " " << y << " " << z;
  }
  return agree;
}

// Deterministic spread of numbers in [-1, 1).
struct Spread {
  std::uint32_t state = 12345;
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};
}  // namespace

TEST(TrailProjection, SamePixelAsTheHiddenLineProjectionInFrontOfTheEye) {
  Scene scene;
  SceneRecords& s = scene.s;
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    set_view(s, view);
    // Points around the target, up to the eye-to-target distance from it on
    // each axis.
    const double reach[3] = {view.target[0] - view.eye[0], view.target[1] - view.eye[1],
                             view.target[2] - view.eye[2]};
    const double size = std::sqrt(reach[0] * reach[0] + reach[1] * reach[1] + reach[2] * reach[2]);
    Spread spread;
    int in_front = 0, on_screen = 0, agreeing = 0;
    for (int n = 0; n < 4000; ++n) {
      float p[3];
      for (int k = 0; k < 3; ++k) p[k] = to_float(view.target[k] + size * spread.next());
      const ScreenPoint h = project_point_hidden(s.basis, s.view, s.field_half_width, p[0], p[1], p[2]);
      if (h.sx == behind_marker_x && h.sy == behind_marker_y) continue;
      ++in_front;
      if (h.sx >= 0 && h.sx <= 639 && h.sy >= 0 && h.sy <= 479) ++on_screen;
      const TrailPoint t = project_point_trail(s.basis, s.view, s.field_half_width, p[0], p[1], p[2]);
      if (expect_same_pixel(s.view, p[0], p[1], p[2], t, h)) ++agreeing;
      if (HasFailure()) return;
    }
    EXPECT_GT(in_front, 1000);
    EXPECT_GT(agreeing, in_front / 2);  // most points are checked to the pixel
    EXPECT_GT(on_screen, 100);
  }
}

TEST(TrailProjection, TrailPointOnAPostLandsOnThePostsPixel) {
  // A grid like a survey map's: column 0 lies 102 units east and row 0 705
  // units north of the origin. A trail point whose store words put it on
  // post (i, k) at the post's height takes the post's pixel, as the
  // hidden-line drawing projects the scan-line point of that post.
  Scene scene;
  SceneRecords& s = scene.s;
  s.map.x_first = 361020, s.map.x_origin = 360000;
  s.map.y_first = 3787050, s.map.y_origin = 3780000;
  const double x_base = (s.map.x_first - s.map.x_origin) / 10.0;
  const double y_base = (s.map.y_first - s.map.y_origin) / 10.0;
  const View posts_views[] = {
      {"north over the grid", {x_base + 300, y_base - 200, 180}, {x_base + 300, y_base + 300, 60}},
      {"west, low", {x_base + 900, y_base + 310, 90}, {x_base + 200, y_base + 290, 70}},
      {"steeply down on the middle", {x_base + 250, y_base + 250, 600}, {x_base + 300, y_base + 310, 50}},
  };
  for (const View& view : posts_views) {
    SCOPED_TRACE(view.name);
    set_view(s, view);
    int in_front = 0;
    for (int i = 1; i < 400; i += 7) {
      for (int k = 1; k < 400; k += 5) {
        const int height = 300 + (37 * i + 53 * k) % 900;  // map units
        const float x = to_float(x_base + 3 * i), y = to_float(y_base + 3 * k), z = to_float(height / 10.0);
        const ScreenPoint post = project_point_hidden(s.basis, s.view, s.field_half_width, x, y, z);
        if (post.sx == behind_marker_x && post.sy == behind_marker_y) continue;
        ++in_front;
        const TrailPoint t = project_trail_point(s.map, s.basis, s.view, s.field_half_width,
                                                 {static_cast<i16>(30 * i), static_cast<i16>(30 * k), static_cast<i16>(height)});
        SCOPED_TRACE(testing::Message() << "post " << i << " " << k);
        expect_same_pixel(s.view, x, y, z, t, post);
        if (HasFailure()) return;
      }
    }
    EXPECT_GT(in_front, 500);
  }
}
