// The command interpreter: what one typed line means, matched on its raw
// characters at fixed positions, and where the loop goes on after it.
#pragma once

struct Session;

enum class Continue {
  top,   // status display, then the next line
  read,  // the next line at once (after a drawing)
  end,   // the session is over ("q")
};

// Runs the command in s.command_line.
Continue dispatch(Session& s);

// "ERROR, try again\n": the line is not a command.
Continue reject_line(Session& s);
