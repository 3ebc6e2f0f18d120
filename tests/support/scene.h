// A session whose records are filled in code, without the start-up
// dialogue: a grid, a view and a psout in a scratch file. Drawings made in
// recording mode read back as short strings of primitives.
#pragma once
#include <functional>
#include <string>

#include "support/session_runner.h"

struct Scene {
  ScratchFolder folder;
  ScriptConsole console;
  Session s{console};

  // An empty 640 x 480 picture, psout open for writing, field_half_width 0.3.
  Scene();

  // An nx x ny grid with column 0 and row 0 at internal (0, 0), posts 3 apart,
  // post (i, k) = height(i, k) map units.
  void grid(int nx, int ny, const std::function<int(int, int)>& height);

  // Eye and target in internal units, and the skip value.
  void look(double view_x, double view_y, double view_z, double target_x, double target_y,
            double target_z, int skip);

  // From here on the plot device writes PostScript with the identity page
  // mapping (page x = screen row, page y = screen column, one point per pixel).
  void record();

  // Everything written to psout so far.
  std::string psout();

  // psout as primitives: "M x y" (move), "L x y" (line), "C i" (colour,
  // the palette index whose PostScript colour was written), "S" (stroke),
  // "P" (showpage), separated by blanks.
  std::string drawn();
};
