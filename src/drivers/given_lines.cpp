// The command line's answer to the prompt the session is at, echoed; else
// the wrapped console's line.
#include "drivers/given_lines.h"

#include "session/driver_rules.h"
#include "session/session_record.h"

bool GivenLinesConsole::read_line(std::string& line) {
  bool given_line = given_name_answer(s, given.file_names, line);
  if (!given_line && s.state == SessionState::command && next_typed < given.typed_lines.size()) {
    line = given.typed_lines[next_typed++];
    given_line = true;
  }
  if (!given_line) return inner.read_line(line);
  inner.write(echoed_line(line));
  return true;
}
