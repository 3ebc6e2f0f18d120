// Lines given on the command line, read before the console's own: a console
// that hands them out first, each printed after its prompt as if typed, and
// then passes every read on to the console it wraps.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "session/console.h"

struct GivenLinesConsole : Console {
  // lines: in order; an empty entry reads that line from the wrapped console.
  GivenLinesConsole(Console& wrapped, std::vector<std::optional<std::string>> lines)
      : inner(wrapped), given(std::move(lines)) {}
  void write(std::string_view text) override { inner.write(text); }
  bool read_line(std::string& line) override;

 private:
  Console& inner;                                 // the terminal's console
  std::vector<std::optional<std::string>> given;  // in order; from next on still to come
  std::size_t next = 0;                           // index of the next given line
};
