// Horizon clipper: draws the parts of a projected terrain segment that rise
// to or above the floating horizon, raises the horizon over them and records
// in the coverage grid the distance of the terrain that first covered each
// 8 x 8 cell. Owns the working of HorizonClipper; draws only through the
// plot device.
#pragma once
#include "render/horizon_state.h"

struct PlotDevice;

constexpr int horizon_columns = screen_width;  // W
constexpr int horizon_rows = screen_height;    // H

// Start of a hidden-line drawing: horizon at the bottom row (479) in every
// column, every coverage cell 0.
void reset_horizon_and_coverage(HorizonClipper& c);

// One end of a projected segment: a screen point (or the behind markers)
// and its distance from the eye.
struct SegmentEnd {
  i16 x;  // screen column, or behind_marker_x
  i16 y;  // screen row
  i16 d;  // distance from the eye, as the scan lines hold it
};

// One segment from `first` to `second`. Draws through plot_move/plot_line,
// updates horizon, coverage, segment_off_right and line_above_screen.
void draw_hidden_segment(HorizonClipper& c, PlotDevice& plot, SegmentEnd first, SegmentEnd second);

// The sampled points 0, step, 2 step, ... of one projected line, as the
// clipper reads them: screen column and row (or the behind markers) and the
// distance from the eye.
struct LinePoints {
  const i16* sx;
  const i16* sy;
  const i16* dist;
};

// The segments along the nearest line of a drawing.
void draw_first_line(HorizonClipper& c, PlotDevice& plot, const LinePoints& line, int samples);

// The cross segments from a line to the nearer one before it and the
// segments along the line, until one lies wholly right of the screen.
void draw_next_line(HorizonClipper& c, PlotDevice& plot, const LinePoints& previous, const LinePoints& line,
                    int samples);

// Row of the segment in hand at column x, rounded by adding 0.4 and
// truncating toward zero.
i16 segment_y_at(const HorizonClipper& c, int x);

// Records d in the cells newly covered at the columns xa..xb that are
// multiples of 8, from the horizon's cell down to the first covered cell.
// A horizon below the grid raises fatal error 1.
void mark_coverage(HorizonClipper& c, int xa, int xb, i16 d);
