// PostScript text of the plot primitives: points, colour lines, the stroke
// of long paths, and the page's write-failure recovery. Owns PsStream; the
// plot device calls it while its target is the page, and the page framing
// (prolog, showpage) is postscript_page's.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "base/numeric.h"
#include "base/text_sink.h"
#include "output/ps_number.h"

struct PsStream {
  std::FILE* file = nullptr;   // psout, open for writing; not owned
  double scale = 0;            // points per pixel, 540 / 479 from the first page on
  double offset = 0;           // page margin, points; 36 from the first page on
  i16 pending_segments = 0;    // "l" lines since the path was last stroked
  PsNumbers numbers;           // "%.2f" texts of the page numbers, made as they are first used
  long page_start = 0;         // bytes of psout on disk when the current page began
  bool page_failed = false;    // a write of the current page to psout failed
  i16 pages_begun = 0;         // pages begun in this run, 16 bits
};

// Appends text to psout. After a failed write the rest of the page is not
// written: the page is lost as a whole.
void ps_write(PsStream& ps, std::string_view text);

// Bracket each page's drawing. The end flushes psout; when a write or the
// flush failed (a full disk, a full device) it prints "can't write psout\n"
// and cuts psout back to the length it had when the page began, so that the
// pages written before stay intact and a later page does not follow a torn
// one. The session goes on either way. The end says whether the page was
// written.
void ps_begin_page(PsStream& ps);
bool ps_end_page(PsStream& ps, TextSink& text);

// "x y m" and "x y l" with page x from the screen row; a move strokes a path
// of more than 100 lines first.
void ps_move(PsStream& ps, i16 x, i16 y);
void ps_line(PsStream& ps, i16 x, i16 y);

// The colour line of a palette index with a PostScript colour (7, 9, 10, 12,
// 14, 15), after a stroke of what is pending; other indices write nothing.
// True when a pending path was stroked: the next move must then start the
// new path.
bool ps_colour(PsStream& ps, i16 colour);

// A labelled point, black on the page: a cross of radius `mark_radius`
// pixels at screen (x, y), its upright running on up to row leader_top
// (y - mark_radius for a plain cross), and the text in Courier, one
// character to each 8-pixel cell as on the screen, its first cell's top-left
// corner at (text_x, text_y), running along the screen row. One line,
// between gsave and grestore, so the path being drawn and the colour are
// kept.
void ps_label(PsStream& ps, i16 x, i16 y, int mark_radius, i16 leader_top, i16 text_x, i16 text_y,
              std::string_view text);

// A width x height block of palette indices, row after row, with its
// top-left pixel at screen (x, y), as an image in the standard palette
// (4 bits a pixel, in hexadecimal), each pixel the square around its point.
void ps_pixels(PsStream& ps, i16 x, i16 y, int width, int height, const std::uint8_t* indices);
