// Visibility of the whole map from the eye: every post tested with the line
// of sight, fast enough to redo after every move. Owns VisibilityRaster; the
// test itself is terrain/line_of_sight's, which this reproduces exactly.
#pragma once
#include <vector>

#include "terrain/line_of_sight.h"
#include "terrain/map_file.h"
#include "view/view_geometry.h"

struct VisibilityRaster {
  int nx = 0;                          // posts west to east, as the height field
  int ny = 0;                          // posts south to north
  std::vector<unsigned char> visible;  // 1 visible, 0 hidden; [row * nx + column], row 0 at the south
};

// A grid-plane place in internal units (the view's x and y) in posts from
// the map's first post; the height is left at 0.
SightPoint post_place(const MapHeader& m, double x, double y);

// The eye of the view as a sight point: its grid-plane place in posts from
// the map's first post, its height (view_z) in metres.
SightPoint eye_point(const MapHeader& m, const ViewGeometry& v);

// Marks every post of f that line_of_sight(f, eye, post, curvature) sees.
// Runs on all the machine's cores; the answer is the same as post by post,
// bit for bit.
void compute_visibility(const HeightField& f, const SightPoint& eye, VisibilityRaster& out,
                        double curvature = 0);
