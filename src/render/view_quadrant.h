// View quadrant: which grid lines are scan lines for the current view and in
// which order their posts run. Owns ViewQuadrant, written only by
// choose_view_quadrant at the start of every drawing, and the walk along a
// scan line that follows from it.
#pragma once
#include "base/numeric.h"

struct MapHeader;
struct ViewGeometry;

struct ViewQuadrant {
  i16 view_quadrant = 0;     // 1 west, 2 north, 3 east, 4 south; 0 before a drawing
  i16 scan_line_count = 0;   // nx looking west or east, ny looking north or south
  i16 scan_point_count = 0;  // points on each scan line: the other of nx, ny
};

// Classifies the horizontal direction from the eye to the target into one of
// the four grid-aligned quadrants and sets the two counts the traversal loops
// over. Reads view_x, view_y, target_x, target_y and the grid size.
void choose_view_quadrant(ViewQuadrant& q, const ViewGeometry& v, const MapHeader& map);

// Where the posts of one scan line lie: post p of the line is grid column
// column_at_0 + column_per_point * p, row row_at_0 + row_per_point * p.
struct ScanLineWalk {
  int column_at_0, column_per_point, row_at_0, row_per_point;
};

// The walk of scan line `line` (0 = the grid edge farthest from the eye),
// ordered from the viewer's left to right, for the quadrant of the current
// view; a quadrant outside 1..4 raises fatal error 5.
ScanLineWalk scan_line_walk(const ViewQuadrant& q, const MapHeader& m, i16 line);
