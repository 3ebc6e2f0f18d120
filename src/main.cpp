// ridgeview: an interactive terrain viewer. Makes the session, picks who
// shows the picture from what the machine has (a graphical display, else a
// terminal on standard output, else nobody) and runs the session on the
// terminal's console.
#include <unistd.h>

#include "output/terminal_presenter.h"
#include "output/window_presenter.h"
#include "session/session.h"

int main() {
  StdioConsole console;
  Session session;
  WindowPresenter window;
  TerminalPresenter terminal(session.text);  // the picture goes out with the console text
  if (window.connect()) {
    session.display.presenter = &window;
    console.wait = &window;  // the window stays responsive while a line is awaited
  } else if (isatty(STDOUT_FILENO) == 1) {
    session.display.presenter = &terminal;
  }
  return run_session(session, console);
}
