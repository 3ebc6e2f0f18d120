// Drawn skyline: the topmost row that the lines of a drawing reached in each
// screen column, recorded from the plot device's lines while a drawing is
// made so that the labels can be set in the sky above it. Owns DrawnSkyline;
// the plot device feeds it, the label layout reads it.
#pragma once
#include "base/screen.h"

struct DrawnSkyline {
  bool recording = false;      // lines raise the tops only while set; off at the start
  int top[screen_width] = {};  // topmost row a line reached per column; screen_height where none did
  int pen_x = 0, pen_y = 0;    // where the next line starts: the target's current point
};

// Every column clear (screen_height) and recording on.
void start_skyline(DrawnSkyline& s);
// Recording off; the tops stay for whoever reads them.
void stop_skyline(DrawnSkyline& s);

// The line from the pen to (x, y) raises the tops of the columns it crosses
// to a row at or above every pixel the picture sets for it (at most one row
// above the topmost), rows above the screen counted as -1; (x, y) becomes the
// pen.
void skyline_line(DrawnSkyline& s, int x, int y);
