// ridgeview: an interactive terrain viewer. Makes the session and runs it.
#include "session/session.h"

int main() {
  StdioConsole console;
  Session session(console);
  return run_session(session);
}
