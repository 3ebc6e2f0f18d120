// The command line's answer to the prompt the session is at, echoed; else
// the wrapped console's line.
#include "drivers/given_lines.h"

#include "session/session.h"

bool GivenLinesConsole::read_line(std::string& line) {
  const std::vector<std::string>& names = given.file_names;
  if (s.state == SessionState::map_name && !names.empty()) {
    line = names[0];
  } else if (s.state == SessionState::trail_name && !names.empty()) {
    line = names.size() > 1 ? names[1] : "";  // no trails, as an empty answer gives
  } else if (s.state == SessionState::command && next_typed < given.typed_lines.size()) {
    line = given.typed_lines[next_typed++];
  } else {
    return inner.read_line(line);
  }
  // A given line is shown as the terminal shows a typed one, so the screen
  // (and a saved transcript) says what was run.
  inner.write(line + "\n");
  return true;
}
