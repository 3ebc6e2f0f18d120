// Hidden-line renderer ("v"): the terrain mesh from the scan line nearest the
// eye to the farthest, every segment through the horizon clipper, then the
// trails and the heading scale. Draws through the plot device.
#pragma once
#include "base/numeric.h"
#include "render/drawing.h"

// The whole drawing. Resets horizon and coverage, sets the view quadrant,
// the basis and the scan lines; switches the display to graphics unless a
// page is being written. A degenerate view draws no terrain and no trails.
void draw_hidden_view(const DrawingRecords& d);

// Projects the sampled points (0, step, 2 step, ... below points) of one
// slot into line_sx and line_sy.
void project_line(ScanLines& b, const ViewBasis& basis, const ViewGeometry& v, float field_half_width,
                  int points, i16 slot);
