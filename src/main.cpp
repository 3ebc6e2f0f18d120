// ridgeview: an interactive terrain viewer. Makes the session, picks who
// shows the picture from what the machine has (a graphical display, else a
// terminal on standard output, else nobody) and runs the session.
#include <unistd.h>

#include "output/terminal_presenter.h"
#include "output/window_presenter.h"
#include "session/key_commands.h"
#include "session/session.h"

int main() {
  StdioConsole console;
  Session session(console);
  WindowPresenter window;
  TerminalPresenter terminal(console);
  // Keys stand for lines only once commands are asked for: before that a
  // line is a file name.
  console.lines_for_key = [&session](ViewKey key) {
    return session.view.units_per_foot > 0 ? key_lines(key, session.view, session.render_mode)
                                           : std::vector<std::string>{};
  };
  window.lines_for_key = console.lines_for_key;
  window.title_text = [&session] { return view_title(session.view, session.map); };
  if (window.connect()) {
    session.display.presenter = &window;
    console.wait = &window;  // the window stays responsive while a line is awaited
  } else if (isatty(STDOUT_FILENO) == 1) {
    session.display.presenter = &terminal;
  }
  return run_session(session);
}
