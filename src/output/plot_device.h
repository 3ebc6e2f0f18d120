// Plot device: the three drawing primitives every picture goes through, sent
// to the device's target: the in-memory picture or the PostScript page.
// Owns PlotDevice and the continuation of polylines; the page's text is
// postscript_text's, the picture's pixels the display's.
#pragma once
#include "base/numeric.h"
#include "output/display.h"
#include "output/postscript_text.h"

// Where the primitives go. Another page format is another target: one file
// of its text and one case in each primitive.
enum class PlotTarget {
  picture,     // the display (the screen drawings "v" and "f")
  postscript,  // the page stream ("ps")
};

struct PlotDevice {
  PlotTarget target = PlotTarget::picture;  // picture except while a page is written
  Display* display = nullptr;               // the picture target; set by the owner
  PsStream page;                            // the page target
  i16 last_line_x = 0;                      // end point of the latest plot_line
  i16 last_line_y = 0;
  bool last_line_known = false;  // false: no end point to continue from (start of a drawing or page)
};

// A move to the end point of the latest line is left out on every target:
// the polyline continues.
void plot_move(PlotDevice& plot, i16 x, i16 y);
void plot_line(PlotDevice& plot, i16 x, i16 y);
void plot_colour(PlotDevice& plot, i16 colour);

// Forgets the remembered end point, so the first move of a drawing or page
// always moves (and a page never starts with a line that has no current point).
void plot_forget_end_point(PlotDevice& plot);
