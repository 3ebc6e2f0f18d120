// The native program's wiring: reads the command line, makes the session,
// picks who shows the picture from what the machine has (a graphical
// display, else a terminal on standard output, else nobody) and runs the
// session on the terminal's console, the command line's names and -e lines
// answering first. Keys of the window and the terminal stand for the lines
// of session/key_commands.
#include "drivers/native_viewer.h"

#include <unistd.h>

#include <csignal>

#include "drivers/command_line.h"
#include "drivers/given_lines.h"
#include "drivers/stdio_console.h"
#include "drivers/terminal_picture.h"
#include "drivers/window.h"
#include "session/driver_rules.h"
#include "session/key_commands.h"
#include "session/session.h"

int run_native_viewer(int argc, char** argv) {
  // Past a file-size limit a write then fails (EFBIG) instead of ending the
  // process, so the page that met the limit is cut back and the run goes on.
  std::signal(SIGXFSZ, SIG_IGN);
  const CommandLine options = parse_command_line(argc, argv);
  if (options.action != CommandLine::Action::run) return show_command_line_answer(options);
  StdioConsole console;
  Session session;
  session.ps_file_name = options.ps_file_name;
  GivenLinesConsole given(console, session, options);
  WindowPresenter window;
  TerminalPresenter terminal(session.text);  // the picture goes out with the console text
  console.lines_for_key = [&session](ViewKey key) { return lines_for_key(session, key); };
  window.lines_for_key = console.lines_for_key;
  console.key_list = [&session, &terminal](bool shown) {
    return session.display.presenter == &terminal ? terminal.key_list(shown) : std::string();
  };
  window.title_text = [&session] { return view_title(session.view, session.map); };
  if (window.connect()) {
    session.display.presenter = &window;
    console.wait = &window;  // the window stays responsive while a line is awaited
  } else if (isatty(STDOUT_FILENO) == 1) {
    session.display.presenter = &terminal;
  }
  return run_session(session, given);
}
