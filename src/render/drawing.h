// The frame both renderers draw in: what every drawing does before its
// terrain (quadrant, basis, screen mode, terrain colour) and after it
// (trails, heading scale). The terrain itself is the renderer's own.
#pragma once

struct Session;

// Readies a drawing of the current view on the active plot device. False
// when the view has no direction (eye on the target, straight above it, or
// not finite): such a view draws no terrain.
bool begin_drawing(Session& s);

// Draws the trails over a view that has a direction, prints the heading
// scale, and stops console text from landing in the picture.
void end_drawing(Session& s);
