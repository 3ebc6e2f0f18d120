// Start-up in its fixed order, the command loop, and the ways a run ends.
// A run ends by returning from the loop or through end_session, which
// unwinds to run_session: nothing else leaves a session.
#include "session/session.h"

#include <cstring>

#include "session/commands.h"
#include "session/safe_files.h"
#include "trails/trail_file.h"
#include "view/status.h"

namespace {
struct SessionEnd {
  int status;
};

// Reads one console line; the end of input ends the session as "q" does.
std::string read_console_line(Session& s) {
  std::string line;
  if (!s.console.read_line(line)) {
    display_text_mode(s.display);
    end_session(0);
  }
  // A file of commands written on another system ends its lines in "\r\n".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void start_up(Session& s) {
  // 1. The memory region for the grid and the trails.
  init_arena(s.arena);
  // 2. Banner.
  console_print(s, "ridgeview terrain viewer\n");
  // 3. Start values.
  s.ps_page_count = 0;
  s.field_half_width = to_float(0.3);
  s.screen_width = 640;
  s.screen_height = static_cast<i16>(3 * s.screen_width / 4);
  // 4. The map data file.
  console_print(s, "give map data file name:");
  s.map_file_name = read_console_line(s);
  s.map_file = open_for_reading(s, s.map_file_name, true);
  if (!s.map_file) {
    console_printf(s, "can't open %s\n", s.map_file_name.c_str());
    end_session(1);
  }
  // 5. psout, emptied, unless it is the map data file under another name.
  s.ps_file_path = session_path(s, s.ps_file_name);
  s.ps_file.reset(open_page_file(s.ps_file_path, {s.map_file.get(), s.trail_file.get()}));
  if (!s.ps_file) {
    console_printf(s, "can't open %s\n", s.ps_file_name.c_str());
    end_session(1);
  }
  // 6. The trail data file; without it the session runs without trails.
  console_print(s, "give trail data file name:");
  s.trail_file_name = read_console_line(s);
  s.trails_present = 1;
  s.trail_file = open_for_reading(s, s.trail_file_name, false);
  if (!s.trail_file) {
    s.trails_present = 0;
    console_printf(s, "can't open %s, no trails will be shown.\n", s.trail_file_name.c_str());
  }
  // 7.-9. Map, view, trails.
  load_map_file(s);
  init_view(s);
  if (s.trails_present == 1) read_trail_file(s);
}

void command_loop(Session& s) {
  Continue next = Continue::top;
  for (;;) {
    if (next == Continue::top) show_status(s);
    const std::string line = read_console_line(s);
    // A longer line keeps its first 81 characters; the rest is dropped.
    std::memset(s.command_line, 0, sizeof s.command_line);
    std::memcpy(s.command_line, line.data(), std::min<std::size_t>(line.size(), command_line_size - 1));
    next = dispatch(s);
    if (next == Continue::end) return;
    if (next == Continue::read && s.display.presenter) s.display.presenter->show(s.display);
  }
}
}  // namespace

[[noreturn]] void end_session(int status) { throw SessionEnd{status}; }

std::string session_path(const Session& s, const std::string& name) {
  if (s.folder.empty() || (!name.empty() && name[0] == '/')) return name;
  return s.folder + "/" + name;
}

File open_for_reading(const Session& s, const std::string& name, bool binary) {
  // A typed null byte would cut the name short and open another file.
  if (name.find('\0') != std::string::npos) return File();
  return File(open_regular_file(session_path(s, name), binary));
}

int run_session(Session& s) {
  try {
    start_up(s);
    command_loop(s);
    return 0;
  } catch (const SessionEnd& end) {
    return end.status;
  }
}
