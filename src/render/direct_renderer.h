// Direct renderer ("f"): a wire frame of grid cells from the far edge toward
// the eye with nothing hidden, then the trails and the heading scale. Draws
// through the plot device.
#pragma once
#include "render/projection.h"

struct Session;

// The whole drawing. Sets the view quadrant, the basis and the scan lines;
// switches the display to graphics unless a PostScript page is being
// written. Leaves the coverage grid alone. A degenerate view draws no
// terrain and no trails.
void draw_terrain_direct(Session& s);

// A cell corner is inside the frame when 0 <= sx < 639.4 and 0 <= sy < 479.4,
// the float position compared in double.
bool corner_inside_frame(FramePoint c);
