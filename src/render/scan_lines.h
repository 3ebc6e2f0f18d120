// Scan-line buffers: two slots of up to max_scan_posts points, slot 0 the previous line
// and slot 1 the current one by the renderers' convention. Owns ScanLines;
// filled by fill_scan_line, projected by the hidden-line renderer.
#pragma once
#include <cstddef>
#include <memory>

#include "base/numeric.h"
#include "render/drawing_records.h"
#include "render/view_quadrant.h"
#include "terrain/large_map.h"
#include "terrain/map_file.h"

// Posts on one scan line at most: a large map's side.
constexpr int max_scan_posts = large_map_most_posts;

// Every sampled point of one hidden-line drawing, projected: line k's
// sampled point n at k * samples + n. Kept from drawing to drawing, so that
// its memory is not given back and taken again every time; grown without
// being cleared, since every drawing writes each point before reading it.
struct ProjectedStore {
  std::unique_ptr<i16[]> sx, sy, dist;  // screen column and row (or the behind markers), distance
  std::size_t room = 0;                 // points each array holds; 0 at the start
};

struct ScanLines {
  float line_x[2][max_scan_posts] = {};  // grid-plane x, internal units
  float line_y[2][max_scan_posts] = {};  // grid-plane y, internal units
  float line_z[2][max_scan_posts] = {};  // height, internal units (post / 10)
  i16 line_dist[2][max_scan_posts] = {}; // distance from the eye, truncated, low 16 bits
  i16 line_sx[2][max_scan_posts] = {};   // screen column, or behind_marker_x
  i16 line_sy[2][max_scan_posts] = {};   // screen row, or behind_marker_y
  ProjectedStore projected;              // the hidden-line drawing's lines, made ahead of its clipper
};

constexpr i16 behind_marker_x = -12345;  // a point behind the viewpoint
constexpr i16 behind_marker_y = 12345;

struct DetailLevels;
struct FarArena;
struct ViewGeometry;
struct ViewQuadrant;

// Which posts of a walk: first, first + stride, ... (count of them).
struct PostRun {
  int first, stride, count;
};

// Where a line of points goes, or comes from: x[n], y[n], z[n] for n below
// the run's count, world points stored as float.
struct WorldPoints {
  float* x;
  float* y;
  float* z;
};

// The run's posts of a walk as world points into `out`. The one place where
// the drawings read a post's height and turn it into a point. Reads only
// the grid (d.map, d.arena) and the eye (d.view): it may run beside other
// drawing work. The heights are lowered for the Earth's curvature as the
// eye sees them (seen_height) when its correction is on. With `coarse`
// given, each height is the highest post within stride / 2 posts around the
// post (level of detail, step 4).
void read_scan_posts(const DrawingRecords& d, const ScanLineWalk& w, PostRun run, const WorldPoints& out,
                     const DetailLevels* coarse = nullptr);

// Distance of a stored point from the eye, from float differences: the low
// 16 bits of the truncated length.
i16 eye_distance(const ViewGeometry& v, float x, float y, float z);

// Fills slot `slot` of d.scan with the posts of scan line `line` (0 = the
// grid edge farthest from the eye), ordered from the viewer's left to right,
// and their distances from the eye. Needs choose_view_quadrant for the
// current view; a quadrant outside 1..4 raises fatal error 5.
void fill_scan_line(const DrawingRecords& d, i16 slot, i16 line);
