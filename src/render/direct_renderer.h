// Direct renderer ("f"): a wire frame of grid cells from the far edge toward
// the eye with nothing hidden, then the trails and the heading scale. Draws
// through the plot device.
#pragma once
#include "render/drawing.h"
#include "render/projection.h"

// The whole drawing. Sets the view quadrant, the basis and the scan lines;
// switches the display to graphics unless a page is being written. Leaves
// the coverage grid alone. A degenerate view draws no terrain and no trails.
void draw_terrain_direct(const DrawingRecords& d);

// What becomes of a cell with the given projected corners: drawn when a
// corner is inside the frame (0 <= sx < 639.4 and 0 <= sy < 479.4, the float
// compared in double) and every corner has a position; the end of its line
// when all four lie right of sx = 639.0; otherwise skipped.
enum class CellFate { draw, skip, end_of_line };
CellFate classify_cell(const FramePoint corners[4]);
