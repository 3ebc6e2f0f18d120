// Projection: the view basis of a drawing and the placing of a point on the
// 640 x 480 frame, in the three finishing forms of the direct renderer, the
// hidden-line renderer and the trail drawing. Pure kernels over the records
// they are given; nothing here draws.
#pragma once
#include "render/scan_lines.h"
#include "render/view_basis.h"
#include "base/numeric.h"

struct ViewGeometry;

// forward, right and up from the eye and the target (view_x .. target_z).
void compute_view_basis(ViewBasis& b, const ViewGeometry& v);

// True when the basis has no direction: the eye on the target, straight above
// or below it, or a view whose values are infinite, NaN or too large for a
// float. Such a view draws no terrain and no trails.
bool basis_is_degenerate(const ViewBasis& b);

// Frame position as two floats (direct renderer: no in-front test, centre
// (320, 240)). A point whose direction from the eye is undefined (the point
// at the eye) gets a non-finite position, which the caller must not draw.
struct FramePoint {
  float sx, sy;
};
FramePoint project_point(const ViewBasis& b, const ViewGeometry& v, float field_half_width,
                         float x, float y, float z);

// Screen pixel of a scan-line point (hidden-line renderer: points behind the
// eye, and a point whose direction is undefined, give behind_marker_x and
// behind_marker_y; centre (320.4, 240.4), truncated to 16 bits).
struct ScreenPoint {
  i16 sx, sy;
};
ScreenPoint project_point_hidden(const ViewBasis& b, const ViewGeometry& v, float field_half_width,
                                 float x, float y, float z);

// Where projected points go: screen column sx[n] and row sy[n] (or the
// behind markers) and the distance from the eye dist[n].
struct ScreenPoints {
  i16* sx;
  i16* sy;
  i16* dist;
};

// project_point_hidden of count points, x[n], y[n], z[n] to sx[n], sy[n],
// with each point's eye_distance to dist[n]: the hidden-line drawing's one
// projection of its posts. Two points at a time in double lanes, with the
// same operations in the same order as the one-point functions, so every
// value is theirs to the last bit.
void project_points_hidden(const ViewBasis& b, const ViewGeometry& v, float field_half_width, int count,
                           const WorldPoints& in, const ScreenPoints& out);

// Screen pixel and distance of a trail point given in internal units as
// stored floats (trail drawing: no in-front test; centre (320.4, 240.4)).
// dist is the float length from the eye truncated to 16 bits (saturating).
// A point whose direction is undefined (at the eye) gets behind_marker_x and
// behind_marker_y, which lie off the screen.
struct TrailPoint {
  i16 sx, sy, dist;
};
TrailPoint project_point_trail(const ViewBasis& b, const ViewGeometry& v, float field_half_width,
                               float x, float y, float z);
