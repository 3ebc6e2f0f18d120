// ridgeview: an interactive terrain viewer. Makes the session, picks who
// shows the picture from what the machine has (a graphical display, else a
// terminal on standard output, else nobody) and runs the session.
#include <unistd.h>

#include <csignal>

#include "output/terminal_presenter.h"
#include "output/window_presenter.h"
#include "session/session.h"

int main() {
  // Past a file-size limit a write then fails (EFBIG) instead of ending the
  // process, so the page that met the limit is cut back and the run goes on.
  std::signal(SIGXFSZ, SIG_IGN);
  StdioConsole console;
  Session session(console);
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
