// The session: every record of the viewer, one instance each, held together
// for one run, with the start-up, the command loop and the ways a run ends.
// Created by main (or by a test) and passed by reference to free functions.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "output/display.h"
#include "output/plot_device.h"
#include "render/horizon_state.h"
#include "render/scan_lines.h"
#include "render/view_basis.h"
#include "render/view_quadrant.h"
#include "session/console.h"
#include "session/numeric.h"
#include "terrain/map_file.h"
#include "terrain/terrain_grid.h"
#include "trails/trail_store.h"
#include "view/view_geometry.h"

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr int command_line_size = 82;  // 81 characters and the terminator

struct Session {
  explicit Session(Console& console_seam) : console(console_seam) {}

  Console& console;    // where text goes and typed lines come from
  std::string folder;  // folder that relative file names and psout resolve in; "" = current

  // Session values.
  char command_line[command_line_size] = {};  // the line last read, at most 81 characters
  std::string map_file_name;                  // as typed, in full
  std::string trail_file_name;                // as typed, in full
  std::string ps_file_name = "psout";         // the page file, in the session's folder
  File map_file;                              // binary reading; open for the whole run
  File ps_file;                               // psout, writing; open for the whole run
  std::string ps_file_path;                   // where psout was opened, checked after each page; "" = not
  bool ps_file_loss_said = false;             // "psout was removed or replaced" printed
  File trail_file;                            // text reading; open for the whole run
  i16 trails_present = 0;                     // 1 while trails are to be drawn
  i16 screen_width = 640;                     // drawing area, pixels
  i16 screen_height = 480;                    // 3 * screen_width / 4
  float field_half_width = 0.3f;              // direction component that maps to half the width
  i16 ps_page_count = 0;                      // PostScript pages begun
  i16 render_mode = 0;                        // 1 after "f", 0 after "v" (and at start)
  i16 error_code = 0;                         // the code fatal_error shows

  // Records of the subsystems.
  MapHeader map;
  FarArena arena;
  TerrainGrid grid;
  GridTransform transform;
  ViewGeometry view;
  ViewQuadrant quadrant;
  ScanLines scan;
  ViewBasis basis;
  HorizonClipper clipper;
  PlotDevice plot;
  TrailStore trails;
  Display display;
};

// Runs a whole session: start-up, then the command loop until "q", the end
// of input or a fatal error. Returns the exit status.
int run_session(Session& s);

// Ends the session from anywhere inside run_session with the given status.
// The one way out of the loop besides returning from it.
[[noreturn]] void end_session(int status);

// Where a typed file name, or psout, lies: relative names resolve in s.folder.
std::string session_path(const Session& s, const std::string& name);

// Opens a typed file name (relative to s.folder) for reading; anything but a
// regular file (a folder, a FIFO, a device) counts as a file that cannot be
// opened, and so does a name holding a null byte.
File open_for_reading(const Session& s, const std::string& name, bool binary);
