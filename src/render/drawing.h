// A whole drawing of the current view, on whichever target the plot device
// has: what every drawing does before its terrain (quadrant, basis, screen
// mode, terrain colour) and after it (trails, heading scale). The terrain
// itself is the renderer's own.
#pragma once
#include "render/drawing_records.h"

// The start every drawing shares, the map of what is visible too: no end
// point to continue from and, on the picture target, the display in
// graphics mode with console text landing in the picture.
void begin_frame(PlotDevice& plot);
// Console text stops landing in the picture.
void end_frame(PlotDevice& plot);

// Readies a drawing of the current view on the plot device's target: the
// picture target switches the display to graphics and lets console text
// land in the picture. False when the view has no direction (eye on the
// target, straight above it, or not finite): such a view draws no terrain.
bool begin_drawing(const DrawingRecords& d);

// Draws the trails over a view that has a direction, prints the heading
// scale, and stops console text from landing in the picture.
void end_drawing(const DrawingRecords& d);
