// The fed session: its record (session/session_record.h) given one typed
// line at a time. Start-up, the interpreter and the ways a run ends work on
// the whole record. Created by a driver (or by a test), which turns what the
// user does into typed lines and shows what each call printed.
#pragma once
#include <string>
#include <string_view>

#include "session/session_record.h"

// What one call of the session gave: the text it printed, and whether the
// run has ended with which exit status.
struct SessionStep {
  std::string printed;
  bool ended = false;
  int status = 0;
};

// The banner and the first prompt.
SessionStep session_start(Session& s);
// One typed line, without its newline: a file name, a command, or the Enter
// a fatal error waits for. After "q", a failed start or a fatal error's
// Enter the run has ended; later lines change nothing.
SessionStep session_feed(Session& s, std::string_view line);
// The input has ended: the run ends as "q" ends it (with the fatal error's
// code while one waits for Enter).
SessionStep session_end_of_input(Session& s);
