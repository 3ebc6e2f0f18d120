// Start-up in its fixed order, one typed line at a time, the command loop's
// step, and the ways a run ends: a failed start, "q", the end of input, or
// a fatal error raised below and caught here.
#include "session/session.h"

#include <algorithm>
#include <cstring>

#include "base/fatal.h"
#include "output/display_text.h"
#include "session/commands.h"
#include "session/safe_files.h"
#include "terrain/earth_curvature.h"
#include "terrain/large_grid.h"
#include "trails/trail_file.h"
#include "view/status.h"

namespace {
// A start that cannot go on ends the run with this status.
struct StartFailed {
  int status;
};

void end_run(Session& s, int status) {
  s.state = SessionState::ended;
  s.end_status = status;
}

// Runs one piece of the session and hands back what it printed. A fatal
// error raised inside prints its message and the numbered line, and the run
// then waits for Enter.
template <class Piece>
SessionStep step(Session& s, Piece piece) {
  try {
    piece();
  } catch (const StartFailed& failed) {
    end_run(s, failed.status);
  } catch (const FatalError& fatal) {
    s.error_code = fatal.code;
    console_print(s, fatal.message);
    console_printf(s, "\nerror # %d, press enter to exit", s.error_code);
    s.state = SessionState::fatal_wait;
  }
  SessionStep result;
  result.printed.swap(s.text.printed);
  result.ended = s.state == SessionState::ended;
  result.status = s.end_status;
  return result;
}

// Reads the first bytes of the open file and goes back to its start.
bool begins_as_large_map(std::FILE* f) {
  unsigned char first[large_map_magic_bytes];
  const std::size_t got = std::fread(first, 1, sizeof first, f);
  std::rewind(f);
  return starts_as_large_map(first, got);
}

void show_status(Session& s) { show_status(s.text, s.view, s.transform, s.map, s.arena); }

// A large map shortened by another program since it was checked: said, and
// the run ends with the status of a bad map file.
bool end_if_map_shortened(Session& s) {
  const std::string problem = map_shortened(s);
  if (problem.empty()) return false;
  console_printf(s, "%s\n", problem.c_str());
  end_run(s, 1);
  return true;
}

// The region, the banner, the start values and the first prompt.
void start(Session& s) {
  init_arena(s.arena);
  console_print(s, "ridgeview terrain viewer\n");
  s.plot.page.pages_begun = 0;
  s.field_half_width = to_float(0.3);
  console_print(s, "give map data file name:");
  s.state = SessionState::map_name;
}

// The map data file, psout, and the second prompt. psout is emptied
// once the trail data file is open too, so that it can be none of the two.
void take_map_name(Session& s, std::string_view line) {
  s.map_file_name = line;
  s.map_file = open_for_reading(s, s.map_file_name, true);
  if (!s.map_file) {
    console_printf(s, "can't open %s\n", s.map_file_name.c_str());
    throw StartFailed{1};
  }
  // A large map is told by its first bytes and checked whole before psout
  // is touched: a faulty one ends the run with its reader's message. It is
  // mapped from the file already open, the one the checks above were made
  // on, not opened again by its name.
  if (begins_as_large_map(s.map_file.get())) {
    const std::string problem = map_large_map(fileno(s.map_file.get()), s.large_map, s.map_file_name);
    if (!problem.empty()) {
      console_printf(s, "%s\n", problem.c_str());
      throw StartFailed{1};
    }
  }
  // psout, unless it is the map data file under another name.
  s.ps_file_path = session_path(s, s.ps_file_name);
  s.ps_file.reset(open_page_file(s.ps_file_path, {s.map_file.get(), s.trail_file.get()}));
  if (!s.ps_file) {
    console_printf(s, "can't open %s\n", s.ps_file_name.c_str());
    throw StartFailed{1};
  }
  s.plot.page.file = s.ps_file.get();
  console_print(s, "give trail data file name:");
  s.state = SessionState::trail_name;
}

// The trail data file (without it the session runs without trails),
// the map, the view, the trails; then the first status display.
void take_trail_name(Session& s, std::string_view line) {
  s.trail_file_name = line;
  s.trails_present = 1;
  s.trail_file = open_for_reading(s, s.trail_file_name, false);
  if (end_if_map_shortened(s)) return;
  if (!empty_page_file(s.ps_file.get(), {s.map_file.get(), s.trail_file.get()})) {
    console_printf(s, "can't open %s\n", s.ps_file_name.c_str());
    throw StartFailed{1};
  }
  if (!s.trail_file) {
    s.trails_present = 0;
    console_printf(s, "can't open %s, no trails will be shown.\n", s.trail_file_name.c_str());
  }
  if (s.large_map.posts) {
    load_large_map(s.map, s.large_map, s.map_file_name, s.text);
  } else {
    load_map_file(s.map, s.arena, s.grid, s.map_file.get(), s.map_file_name, s.text);
  }
  init_view(s.view, s.transform, s.map);
  // Terrain beyond a map data file's 12 km sinks visibly below the eye's
  // plane: a large map starts with the curvature correction on.
  if (s.map.large) s.view.curvature = curvature_coefficient(large_map_start_refraction);
  if (s.trails_present == 1) {
    read_trail_file(s.trail_file.get(), s.trails, s.arena, s.grid, s.map, s.transform, s.trails_present,
                    s.text, &s.trail_index);
  }
  s.state = SessionState::command;
  show_status(s);
  end_if_map_shortened(s);
}

// One command; the status display follows unless the command was a drawing
// (the picture stays up and the next line is read at once) or "q".
void take_command(Session& s, std::string_view line) {
  // A longer line keeps its first 81 characters; the rest is dropped. The
  // file names of "np" and "wv" are taken from the whole line.
  s.typed_line.assign(line.data(), line.size());
  std::memset(s.command_line, 0, sizeof s.command_line);
  std::memcpy(s.command_line, line.data(), std::min<std::size_t>(line.size(), command_line_size - 1));
  const Continue next = dispatch(s);
  if (end_if_map_shortened(s)) return;
  if (next == Continue::end) {
    end_run(s, 0);
  } else if (next == Continue::read) {
    if (s.display.presenter) s.display.presenter->show(s.display);
  } else {
    show_status(s);
  }
}
}  // namespace

SessionStep session_start(Session& s) {
  return step(s, [&s] {
    if (s.state == SessionState::not_started) start(s);
  });
}

SessionStep session_feed(Session& s, std::string_view line) {
  // A file of commands written on another system ends its lines in "\r\n".
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return step(s, [&s, line] {
    switch (s.state) {
      case SessionState::not_started: start(s); break;
      case SessionState::map_name: take_map_name(s, line); break;
      case SessionState::trail_name: take_trail_name(s, line); break;
      case SessionState::command: take_command(s, line); break;
      case SessionState::fatal_wait:
        // The line is not looked at.
        display_text_mode(s.display);
        end_run(s, s.error_code);
        break;
      case SessionState::ended: break;
    }
  });
}

SessionStep session_end_of_input(Session& s) {
  return step(s, [&s] {
    if (s.state == SessionState::ended) return;
    // Input that ends at the trail prompt leaves psout emptied, as the
    // trail file's name would have.
    if (s.state == SessionState::trail_name) empty_page_file(s.ps_file.get(), {s.map_file.get()});
    if (s.state != SessionState::not_started) display_text_mode(s.display);
    end_run(s, s.state == SessionState::fatal_wait ? s.error_code : 0);
  });
}
