// The stdio console with its line editing on a terminal: the native
// program's console. (The print every message goes through is in
// console_text.cpp, which the browser build shares.)
#include "session/console.h"

// readline's header needs stdio declared first.
#include <cstdio>
#include <readline/history.h>
#include <readline/readline.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {
constexpr int wait_slice_ms = 20;  // how often the wait's work runs

// readline hands a finished line to a plain function: it lands here.
struct EditedLine {
  std::string* line = nullptr;
  bool done = false;
  bool ended = false;  // end of input typed (Ctrl-D on an empty line)
} edited;

void take_edited_line(char* text) {
  // Removing the handler here keeps readline from prompting for another line.
  rl_callback_handler_remove();
  edited.done = true;
  if (!text) {
    edited.ended = true;
    return;
  }
  *edited.line = text;
  if (*text) add_history(text);
  std::free(text);
}
}  // namespace

// Editing needs the terminal on both sides: readline draws the line it edits
// on standard output, which must not put typed keys into a file.
StdioConsole::StdioConsole() : editing(isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) {
  if (editing) {
    rl_readline_name = "ridgeview";
    rl_change_environment = 0;  // leave LINES and COLUMNS alone
    // Ctrl-C while the window is served (outside readline's own reading)
    // must still give the terminal back before the program ends.
    rl_persistent_signal_handlers = 1;
  }
}

void StdioConsole::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  const std::size_t newline = text.rfind('\n');
  if (newline == std::string_view::npos) partial_line.append(text);
  else partial_line.assign(text.substr(newline + 1));
}

bool StdioConsole::read_line(std::string& line) {
  line.clear();
  return editing ? read_edited_line(line) : read_plain_line(line);
}

bool StdioConsole::wait_for_input() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    if (!wait->keep_waiting()) return false;
    const int ready = poll(&input, 1, wait_slice_ms);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return true;  // let the read report it
    if (ready < 0 && editing) rl_check_signals();  // readline's handlers only note a signal
  }
}

bool StdioConsole::read_plain_line(std::string& line) {
  for (;;) {
    const std::size_t newline = read_ahead.find('\n');
    if (newline != std::string::npos) {
      line.assign(read_ahead, 0, newline);
      read_ahead.erase(0, newline + 1);
      break;
    }
    if (input_ended) {
      if (read_ahead.empty()) return false;
      line.swap(read_ahead);  // a last line without its newline
      read_ahead.clear();
      break;
    }
    if (wait && !wait_for_input()) return false;
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) read_ahead.append(chunk, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR) input_ended = true;
  }
  // Text written before this read stays on the screen; the user's Enter ends its line.
  partial_line.clear();
  return true;
}

bool StdioConsole::read_edited_line(std::string& line) {
  edited = EditedLine{&line, false, false};
  // The prompt is already on the screen: readline only needs to know it to redraw the line.
  rl_already_prompted = 1;
  rl_callback_handler_install(partial_line.c_str(), take_edited_line);
  while (!edited.done) {
    if (wait && !wait_for_input()) {
      rl_callback_handler_remove();
      return false;
    }
    rl_callback_read_char();
  }
  partial_line.clear();
  return !edited.ended;
}
