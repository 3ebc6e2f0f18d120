// Floating horizon and coverage grid of the hidden-line drawing. Owns
// HorizonClipper; reset at the start of every hidden-line drawing and read by
// the trail drawing afterwards, whichever renderer ran last.
#pragma once
#include "base/numeric.h"
#include "base/screen.h"

constexpr int coverage_columns = 80;  // cells of 8 x 8 pixels across
constexpr int coverage_rows = 60;     // cells down

struct HorizonClipper {
  i16 horizon[screen_width] = {};  // topmost row drawn per column; 479 at the start of a drawing
  i16 coverage[coverage_columns][coverage_rows] = {};  // distance of the first covering terrain, 0 = none
  i16 seg_x0 = 0, seg_y0 = 0;  // left end of the segment in hand
  double seg_slope = 0;        // its slope, rows per column
  i16 segment_off_right = 0;   // 1 when the segment lies wholly right of the screen
  i16 line_above_screen = 0;   // 1 while no segment of the line reached row 0 or below
};
