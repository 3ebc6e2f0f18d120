// Lines given on the command line, read before the console's own: a console
// that answers the prompts the session is at with the names and the -e
// lines, each printed after its prompt as if typed, and passes every other
// read on to the console it wraps.
#pragma once
#include <string>

#include "drivers/command_line.h"
#include "drivers/line_console.h"

struct Session;

// By the session's state: the map prompt gets MAP, the trail prompt TRAILS
// (an empty line when only MAP is given), the command prompts the -e lines
// in order. A prompt the command line does not answer, a fatal error's wait
// for Enter, and everything after the -e lines are read from the wrapped
// console, with no echo: the terminal shows what is typed.
struct GivenLinesConsole : Console {
  GivenLinesConsole(Console& wrapped, const Session& session, const CommandLine& options)
      : inner(wrapped), s(session), given(options) {}
  void write(std::string_view text) override { inner.write(text); }
  bool read_line(std::string& line) override;

 private:
  Console& inner;             // the terminal's console
  const Session& s;           // read for the prompt it is at
  const CommandLine& given;   // the names and the -e lines
  std::size_t next_typed = 0;  // index of the next -e line
};
