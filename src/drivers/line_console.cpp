// The line drivers' loop: the session started, then fed what the console
// reads until the run ends.
#include "drivers/line_console.h"

#include "session/session.h"

int run_session(Session& s, Console& console) {
  SessionStep next = session_start(s);
  for (;;) {
    if (!next.printed.empty()) console.write(next.printed);
    if (next.ended) return next.status;
    std::string line;
    next = console.read_line(line) ? session_feed(s, line) : session_end_of_input(s);
  }
}

