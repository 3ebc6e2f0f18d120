/*
 * Drives the viewer through the tmux command line, each call being a shell command addressed to
 * the private server named by the socket. The constructor starts a detached session, tests type
 * into its pane and read the screen back as text, and the destructor ends the server. Since the
 * viewer runs on its own, a test waits with shows() for the expected text before it types the next
 * line.
 */
#include "support/tmux_terminal.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/text_count.h"
#include "support/virtual_display.h"

std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so each one closes the string, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string command_output(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
  pclose(pipe);
  return out;
}

namespace {
int terminals_made = 0;  // each terminal of the process has a server of its own
}

Terminal::Terminal(const std::string& folder, const std::string& redirect, const std::string& environment)
    : socket("ridgeview-test-" + std::to_string(getpid()) + "-" + std::to_string(++terminals_made)) {
  // The shell reports the exit status on the screen (tmux itself may lose it).
  const std::string viewer = "cd " + shell_quote(folder) + " && env -u WAYLAND_DISPLAY " + environment + " " +
                             shell_quote(viewer_binary()) + " " + redirect + "; echo \"[exit $?]\"";
  // With remain-on-exit the pane stays after the shell ends, so the last screen and the exit line
  // can still be read.
  started = tmux("new-session -d -x 200 -y 60 -s viewer " + shell_quote(viewer)) == 0 &&
            tmux("set-option -t viewer remain-on-exit on") == 0;
}

Terminal::~Terminal() { tmux("kill-server"); }

int Terminal::tmux(const std::string& arguments) const {
  return std::system(("tmux -L " + socket + " -f /dev/null " + arguments + " >/dev/null 2>&1").c_str());
}

void Terminal::keys(const std::string& keys) const { tmux("send-keys -t viewer " + keys); }

void Terminal::line(const std::string& text) const {
  // With -l the text is typed letter by letter, even if it spells a key name; Enter therefore
  // needs a send-keys of its own, and the backslash passes the semicolon through the shell to
  // tmux.
  keys("-l " + shell_quote(text) + " \\; send-keys -t viewer Enter");
}

bool Terminal::record_output(const std::string& path) const {
  // Quoted twice: the inner quotes are for the shell that tmux starts for cat, the outer ones for
  // the shell that runs tmux.
  return tmux("pipe-pane -O -t viewer " + shell_quote("cat >>" + shell_quote(path))) == 0;
}

std::string Terminal::screen() const {
  return command_output("tmux -L " + socket + " capture-pane -p -t viewer 2>/dev/null");
}

std::string Terminal::history() const {
  return command_output("tmux -L " + socket + " capture-pane -p -J -S - -E - -t viewer 2>/dev/null");
}

bool Terminal::shows(const std::string& text, std::size_t times) const {
  // Up to 100 looks with 50 ms between them, so a missing text takes at least five seconds to
  // fail.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (occurrences(screen(), text) >= times) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool Terminal::reach_command_prompt() const {
  if (!shows("give map data file name:")) return false;
  line("map");
  if (!shows("give trail data file name:")) return false;
  line("none");
  return shows("enter a command:");
}
