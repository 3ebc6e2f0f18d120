// The console seam of the line drivers: where a run prints and reads its
// typed lines, and the loop that feeds them to the session one at a time.
// The program runs on the terminal's console; tests give a scripted one.
#pragma once
#include <string>
#include <string_view>

struct Session;

struct Console {
  virtual ~Console() = default;
  virtual void write(std::string_view text) = 0;
  // One line without its newline; false when the input has ended.
  virtual bool read_line(std::string& line) = 0;
};

// The whole run over a console: start, then every line it reads fed in and
// everything printed written back, until the run ends. Returns the exit
// status: 0 after "q" or the end of input, 1 when the map data file or
// psout cannot be opened, the error number after a fatal error.
int run_session(Session& s, Console& console);
