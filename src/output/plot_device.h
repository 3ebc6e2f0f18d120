// Plot device: the three drawing primitives every picture goes through.
// Each either drives the display or writes one line of PostScript to psout,
// by the switch to_postscript. Owns PlotDevice and the page mapping.
#pragma once
#include <string_view>

#include "output/ps_number.h"
#include "session/numeric.h"

struct Session;

struct PlotDevice {
  i16 to_postscript = 0;         // 1 while a PostScript page is being written
  double ps_scale = 0;           // points per pixel, 540 / 479 from the first page on
  double ps_offset = 0;          // page margin, points; 36 from the first page on
  i16 last_line_x = 0;           // end point of the latest plot_line
  i16 last_line_y = 0;
  bool last_line_known = false;  // false: no end point to continue from (start of a drawing or page)
  i16 ps_pending_segments = 0;   // "l" lines since the path was last stroked
  PsNumbers ps_numbers;          // "%.2f" texts of the page numbers, made as they are first used
  long ps_page_start = 0;        // bytes of psout on disk when the current page began
  bool ps_page_failed = false;   // a write of the current page to psout failed
};

void plot_move(Session& s, i16 x, i16 y);
void plot_line(Session& s, i16 x, i16 y);
void plot_colour(Session& s, i16 colour);

// Forgets the remembered end point, so the first move of a drawing or page
// always moves (and a page never starts with a line that has no current point).
void plot_forget_end_point(PlotDevice& plot);

// Appends text to psout. After a failed write the rest of the page is not
// written: the page is lost as a whole.
void ps_write(Session& s, std::string_view text);

// Bracket each page's drawing. The end flushes psout; when a write or the
// flush failed (a full disk, a full device) it prints "can't write psout\n"
// and cuts psout back to the length it had when the page began, so that the
// pages written before stay intact and a later page does not follow a torn
// one. The session goes on either way. The end says whether the page was
// written.
void ps_begin_page(Session& s);
bool ps_end_page(Session& s);
