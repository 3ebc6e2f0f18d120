// Fatal errors: message, wait for Enter, text mode, end with the code.
#include "session/fatal_error.h"

#include <string>

#include "session/session.h"

[[noreturn]] void fatal_error(Session& s) {
  console_printf(s, "\nerror # %d, press enter to exit", s.error_code);
  // The line is not looked at; an input that has ended ends the wait at once.
  std::string line;
  s.console.read_line(line);
  display_text_mode(s.display);
  end_session(s.error_code);
}
