// Trail drawing: the trail store read from its first word and drawn over the
// finished terrain, piece by piece in its colour, each segment kept or left
// out by the coverage grid of the latest hidden-line drawing. Draws only
// through the plot device; the renderers call it when trails_present is 1.
#pragma once
#include "base/numeric.h"
#include "base/text_sink.h"
#include "render/drawing.h"
#include "render/projection.h"

// Draws every piece of the store. Uses the view basis the renderer has just
// computed, the viewpoint, the map origins and the coverage grid, and walks
// the store's cursor; a store word out of place ends the trails through
// trail_error.
void draw_trails(const DrawingRecords& d);

// Projects store words (map units east and north of the first grid column
// and row, height in map units) with the view basis. A point at the
// viewpoint has no direction and gets the off-screen behind markers; a
// distance beyond 16 bits is held at 32767, so a far trail point never
// passes for one nearer than the terrain in front of it.
TrailPoint project_trail_point(const MapHeader& m, const ViewBasis& basis, const ViewGeometry& v,
                               float field_half_width, i16 x, i16 y, i16 z);

// Draws the segment p0-p1 (both on the screen) unless terrain nearer than
// either end covers it in the coverage grid.
void draw_trail_segment(const HorizonClipper& c, PlotDevice& plot, TrailPoint p0, TrailPoint p1);

// Turns trails off for the rest of the run and says so.
void trail_error(i16& trails_present, TextSink& text);
