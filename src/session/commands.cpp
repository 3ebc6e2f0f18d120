// Command dispatch: compares the first characters of the line, in a fixed
// order, and hands the line to the subsystem that owns the command.
#include "session/commands.h"

#include "session/session.h"

Continue reject_line(Session& s) {
  console_print(s, "ERROR, try again\n");
  return Continue::top;
}

Continue dispatch(Session& s) {
  const char* c = s.command_line;  // c[0] is position 1
  // 1. Show the status again.
  if (c[0] == 's' && c[1] == 'h') return Continue::top;
  // 13. End the session.
  if (c[0] == 'q') {
    display_text_mode(s.display);
    return Continue::end;
  }
  // 14. Anything else.
  return reject_line(s);
}
