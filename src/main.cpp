// ridgeview: an interactive terrain viewer. Reads the command line, makes
// the session, picks who shows the picture from what the machine has (a
// graphical display, else a terminal on standard output, else nobody) and
// runs the session.
#include <unistd.h>

#include "output/terminal_presenter.h"
#include "output/window_presenter.h"
#include "session/command_line.h"
#include "session/given_lines_console.h"
#include "session/session.h"

int main(int argc, char** argv) {
  const CommandLine options = parse_command_line(argc, argv);
  if (options.action != CommandLine::Action::run) return show_command_line_answer(options);
  StdioConsole console;
  GivenLinesConsole given(console, given_lines(options));
  Session session(given);
  session.ps_file_name = options.ps_file_name;
  WindowPresenter window;
  TerminalPresenter terminal(console);
  if (window.connect()) {
    session.display.presenter = &window;
    console.wait = &window;  // the window stays responsive while a line is awaited
  } else if (isatty(STDOUT_FILENO) == 1) {
    session.display.presenter = &terminal;
  }
  return run_session(session);
}
