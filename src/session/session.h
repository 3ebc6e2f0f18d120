// The session: every record of the viewer, one instance each, held together
// for one run, fed one typed line at a time. Start-up, the interpreter and
// the ways a run ends work on the whole record; the kernels below get only
// the records they use. Created by main (or by a test) and handed to a
// driver, which turns what the user does into typed lines.
#pragma once
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/numeric.h"
#include "base/text_sink.h"
#include "output/display.h"
#include "output/plot_device.h"
#include "render/detail_levels.h"
#include "render/drawing.h"
#include "render/horizon_state.h"
#include "render/scan_lines.h"
#include "render/view_basis.h"
#include "render/view_quadrant.h"
#include "session/console.h"
#include "terrain/large_map.h"
#include "terrain/map_file.h"
#include "terrain/terrain_grid.h"
#include "trails/trail_index.h"
#include "trails/trail_store.h"
#include "view/landmarks.h"
#include "view/view_geometry.h"

constexpr int command_line_size = 82;  // 81 characters and the terminator

// The console text of the run: kept for the driver, which takes it after
// every call, and drawn into the picture too while a screen drawing
// captures text.
struct SessionText : TextSink {
  explicit SessionText(Display& picture) : display(picture) {}
  std::string printed;  // written since the driver last took it
  void write(std::string_view text) override;

 private:
  Display& display;
};

// Where the run stands: what the next typed line answers.
enum class SessionState {
  not_started,  // session_start not called yet
  map_name,     // the map data file's name is asked for (a large map's answers too)
  trail_name,   // the trail data file's name is asked for
  command,      // a command is asked for
  fatal_wait,   // a fatal error waits for Enter
  ended,        // the run is over; end_status holds its exit status
};

struct Session {
  Session() { plot.display = &display; }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::string folder;  // folder that relative file names and psout resolve in; "" = current

  // Session values.
  char command_line[command_line_size] = {};  // the line last read, at most 81 characters
  std::string typed_line;                     // the command line last read, in full: file names come from it
  std::string map_file_name;                  // as typed, in full
  std::string trail_file_name;                // as typed, in full
  std::string ps_file_name = "psout";         // where the pages go, relative to folder
  File map_file;                              // binary reading; open for the whole run
  File ps_file;                               // psout, writing; open for the whole run
  std::string ps_file_path;                   // where psout was opened, checked after each page; "" = not
  bool ps_file_loss_said = false;             // "psout was removed or replaced" printed
  File trail_file;                            // text reading; open for the whole run
  i16 trails_present = 0;                     // 1 while trails are to be drawn
  float field_half_width = 0.3f;              // direction component that maps to half the width
  i16 render_mode = 0;                        // 1 after "f", 2 after "map", 3 after "pan", 4 after "tp N", 0 after "v" (and at start)
  int profile_trail = 0;                      // the trail "tp N" drew last (from 1); 0 before any
  bool sun_date_set = false;                  // "sun" has set a day, whose sun "pan" draws
  double sun_midnight_jd = 0;                 // that day's local midnight, Julian day (UT)
  i16 error_code = 0;                         // the code of the fatal error shown
  SessionState state = SessionState::not_started;
  int end_status = 0;                         // exit status once the run has ended

  // Records of the subsystems.
  MapHeader map;
  LargeMap large_map;  // the map, mapped, when it is a large map; closed for a map data file
  FarArena arena;
  TerrainGrid grid;
  GridTransform transform;
  ViewGeometry view;
  ViewQuadrant quadrant;
  ScanLines scan;
  DetailLevels detail;  // a large map's block maxima for far terrain; built by its first drawing
  ViewBasis basis;
  HorizonClipper clipper;
  PlotDevice plot;  // its display is the one below, its page stream psout
  TrailStore trails;
  TrailIndex trail_index;  // where each trail of the file starts in the store, and its name
  Landmarks landmarks;  // summits and named points; made from the grid on first use
  Display display;
  SessionText text{display};  // every message of the run goes through it
};

// What one call of the session gave: the text it printed, and whether the
// run has ended with which exit status.
struct SessionStep {
  std::string printed;
  bool ended = false;
  int status = 0;
};

// The banner and the first prompt.
SessionStep session_start(Session& s);
// One typed line, without its newline: a file name, a command, or the Enter
// a fatal error waits for. After "q", a failed start or a fatal error's
// Enter the run has ended; later lines change nothing.
SessionStep session_feed(Session& s, std::string_view line);
// The input has ended: the run ends as "q" ends it (with the fatal error's
// code while one waits for Enter).
SessionStep session_end_of_input(Session& s);

// The whole run over a console: start, then every line it reads fed in and
// everything printed written back, until the run ends. Returns the exit
// status: 0 after "q" or the end of input, 1 when the map data file or
// psout cannot be opened, the error number after a fatal error.
int run_session(Session& s, Console& console);

// The records a drawing of the current view uses, taken from the session.
DrawingRecords drawing_records(Session& s);

// Where a typed file name, or psout, lies: relative names resolve in s.folder.
std::string session_path(const Session& s, const std::string& name);

// Opens a typed file name (relative to s.folder) for reading; anything but a
// regular file (a folder, a FIFO, a device) counts as a file that cannot be
// opened, and so does a name holding a null byte.
File open_for_reading(const Session& s, const std::string& name, bool binary);
