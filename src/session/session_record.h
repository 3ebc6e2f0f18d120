// The session's record: every record of the viewer, one instance each,
// held together for one run, with the print every message goes through.
// The commands work on it; session/session.h feeds it typed lines; a driver
// only reads the state and the text.
#pragma once
#include <climits>
#include <cstddef>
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
#include "session/render_mode.h"
#include "terrain/large_map.h"
#include "terrain/map_file.h"
#include "terrain/terrain_grid.h"
#include "trails/trail_index.h"
#include "trails/trail_store.h"
#include "view/landmarks.h"
#include "view/view_geometry.h"

// Longest typed line kept; the rest of a longer line is dropped as it
// arrives. No file can be opened by a name this long, so a name cut short
// never opens another file; a command line keeps only 81 characters anyway.
constexpr std::size_t typed_line_room = PATH_MAX;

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

// Where the command loop goes on after a command.
enum class Continue {
  top,   // status display, then the next line
  read,  // the next line at once (after a drawing)
  end,   // the session is over ("q")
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
  RenderMode render_mode = RenderMode::hidden_lines;  // the drawing command that drew last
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

// The records a drawing of the current view uses, taken from the session.
DrawingRecords drawing_records(Session& s);

// "" while the map's file holds the map the run checked at its start; else
// the message: a large map that another program has shortened since, whose
// posts past the new end read 0. What is made from it then is not written.
std::string map_shortened(const Session& s);

// Where a typed file name, or psout, lies: relative names resolve in s.folder.
std::string session_path(const Session& s, const std::string& name);


// Console text of the viewer, into the session's text (see SessionText):
// while a screen drawing runs it also lands in the picture at the text cursor.
void console_print(Session& s, std::string_view text);
void console_printf(Session& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
