// Given lines first, echoed; then the wrapped console's lines.
#include "session/given_lines_console.h"

bool GivenLinesConsole::read_line(std::string& line) {
  if (next >= given.size()) return inner.read_line(line);
  const std::optional<std::string>& entry = given[next++];
  if (!entry) return inner.read_line(line);
  line = *entry;
  // The terminal echoes what is typed; a given line is shown the same way,
  // so the screen (and a saved transcript) says what was run.
  inner.write(line + "\n");
  return true;
}
