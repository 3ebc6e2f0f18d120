// Trail drawing: the trail store read from its first word and drawn over the
// finished terrain, piece by piece in its colour, each segment kept or left
// out by the coverage grid of the latest hidden-line drawing. Draws only
// through the plot device; the renderers call it when trails_present is 1.
#pragma once
#include "base/numeric.h"
#include "base/text_sink.h"
#include "render/drawing_records.h"
#include "render/projection.h"
#include "trails/trail_store.h"

// Walks the trail store from its first word, as the trail reader laid it
// out: `colour(c)` at the start of each piece, then `point(x, y, z, first)`
// for each of its points (map units east and north of the first grid column
// and row, from one store word each or two in a wide store; height in map
// units). False at a word out of place: the walk stops there.
template <typename Colour, typename Point>
bool walk_trail_store(const FarArena& arena, TrailStore& store, Colour colour, Point point) {
  // 1. Rewind.
  store.trail_cursor = store.trail_start;
  for (;;) {
    // 2. A piece, or the end of the store.
    const i16 start = trail_get(arena, store);
    if (start == 0) return true;
    if (start != 1) return false;
    // 3. Its colour.
    const i16 c = trail_get(arena, store);
    if (c < 0 || c > 15) return false;
    colour(c);
    // 4. The points; an end word in the first one's place closes a piece the
    // reader found no point for (the reader never stores an X word of 2).
    for (bool first = true;; first = false) {
      const i16 x = trail_get(arena, store);
      if (x == 2) break;
      const i16 y = trail_get(arena, store);
      const i16 z = trail_get(arena, store);
      if (x == 0 || y == 0 || z == 0) return false;
      if (!store.wide) {
        point(i32{x}, i32{y}, z, first);
        continue;
      }
      const i16 x_high = trail_get(arena, store);
      const i16 y_high = trail_get(arena, store);
      if (x < 3 || y < 3 || x_high < 0 || y_high < 0) return false;
      point(wide_metres(x, x_high), wide_metres(y, y_high), z, first);
    }
  }
}

// Draws every piece of the store. Uses the view basis the renderer has just
// computed, the viewpoint, the map origins and the coverage grid, and walks
// the store's cursor; a store word out of place ends the trails through
// trail_error.
void draw_trails(const DrawingRecords& d);

// A trail point as the store holds it: map units east and north of the
// first grid column and row, height in map units.
struct TrailWords {
  i32 x, y;
  i16 z;
};

// Projects a trail point's store words with the view basis. A point at the
// viewpoint has no direction and gets the off-screen behind markers; a
// distance beyond 16 bits is held at 32767, so a far trail point never
// passes for one nearer than the terrain in front of it.
TrailPoint project_trail_point(const MapHeader& m, const ViewBasis& basis, const ViewGeometry& v,
                               float field_half_width, TrailWords words);

// Draws the segment p0-p1 (both on the screen) unless terrain nearer than
// either end covers it in the coverage grid.
void draw_trail_segment(const HorizonClipper& c, PlotDevice& plot, TrailPoint p0, TrailPoint p1);

// Turns trails off for the rest of the run and says so.
void trail_error(i16& trails_present, TextSink& text);
