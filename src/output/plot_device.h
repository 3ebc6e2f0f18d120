// Plot device: the three drawing primitives every picture goes through, sent
// to the device's target: the in-memory picture or the PostScript page.
// Owns PlotDevice and the continuation of polylines; the page's text is
// postscript_text's, the picture's pixels the display's.
#pragma once
#include <cstdint>
#include <string_view>

#include "base/numeric.h"
#include "output/display.h"
#include "output/drawn_skyline.h"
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
  DrawnSkyline skyline;          // raised by every line while recording (a drawing to be labelled)
};

// A move to the end point of the latest line is left out on every target:
// the polyline continues.
void plot_move(PlotDevice& plot, i16 x, i16 y);
void plot_line(PlotDevice& plot, i16 x, i16 y);
void plot_colour(PlotDevice& plot, i16 colour);

// A labelled point: a small cross at (x, y) whose upright runs on up to the
// row leader_top (y - mark_radius for a plain cross), and a line of text
// with its first cell at text_x, text_y: white on the picture in its font,
// black on the page in Courier at the same size. Leaves the current colour
// and the path being drawn as they were, and the skyline alone.
void plot_label(PlotDevice& plot, i16 x, i16 y, int mark_radius, i16 leader_top, i16 text_x, i16 text_y,
                std::string_view text);

// A block of palette indices, row after row, top-left at (x, y): pixels on
// the picture, an image on the page.
void plot_pixels(PlotDevice& plot, i16 x, i16 y, int width, int height, const std::uint8_t* indices);

// Forgets the remembered end point, so the first move of a drawing or page
// always moves (and a page never starts with a line that has no current point).
void plot_forget_end_point(PlotDevice& plot);
