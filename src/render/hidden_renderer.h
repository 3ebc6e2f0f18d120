// Hidden-line renderer ("v"): the terrain mesh from the scan line nearest the
// eye to the farthest, every segment through the horizon clipper, then the
// trails and the heading scale. Draws through the plot device.
#pragma once
#include "render/drawing.h"

// The whole drawing. Resets horizon and coverage, sets the view quadrant,
// the basis and the scan lines; switches the display to graphics unless a
// page is being written. A degenerate view draws no terrain and no trails.
void draw_hidden_view(const DrawingRecords& d);

