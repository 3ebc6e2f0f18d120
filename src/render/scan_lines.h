// Scan-line buffers: two slots of up to 400 points, slot 0 the previous line
// and slot 1 the current one by the renderers' convention. Owns ScanLines;
// filled by fill_scan_line, projected by the hidden-line renderer.
#pragma once
#include "base/numeric.h"
#include "terrain/map_file.h"

struct ScanLines {
  float line_x[2][max_grid_posts] = {};  // grid-plane x, internal units
  float line_y[2][max_grid_posts] = {};  // grid-plane y, internal units
  float line_z[2][max_grid_posts] = {};  // height, internal units (post / 10)
  i16 line_dist[2][max_grid_posts] = {}; // distance from the eye, truncated, low 16 bits
  i16 line_sx[2][max_grid_posts] = {};   // screen column, or behind_marker_x
  i16 line_sy[2][max_grid_posts] = {};   // screen row, or behind_marker_y
};

constexpr i16 behind_marker_x = -12345;  // a point behind the viewpoint
constexpr i16 behind_marker_y = 12345;

struct FarArena;
struct ViewGeometry;
struct ViewQuadrant;

// Fills one slot with the posts of scan line `line` (0 = the grid edge
// farthest from the eye), ordered from the viewer's left to right, and their
// distances from the eye. Needs choose_view_quadrant for the current view;
// a quadrant outside 1..4 raises fatal error 5.
void fill_scan_line(ScanLines& b, const ViewQuadrant& q, const MapHeader& m, const FarArena& arena,
                    const ViewGeometry& v, i16 slot, i16 line);
