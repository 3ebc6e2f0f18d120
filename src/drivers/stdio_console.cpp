// The stdio console with its line editing on a terminal: the native
// program's console.
#include "drivers/stdio_console.h"

// readline's header needs stdio declared first.
#include <cstdio>
#include <readline/history.h>
#include <readline/readline.h>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "session/driver_rules.h"

namespace {
constexpr int wait_slice_ms = 20;  // how often the wait's work runs
// Below this size the line editor cannot lay out a line (it divides by the
// width and runs past its buffers): such a terminal gets plain lines.
constexpr unsigned short editing_columns = 20, editing_rows = 5;

bool terminal_fits_editing() {
  winsize size{};
  // A size the terminal does not report (0 x 0) is left to the line editor's defaults.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return true;
  return size.ws_col >= editing_columns && size.ws_row >= editing_rows;
}

// A terminal too small for line editing leaves the keys' escape sequences
// in a plain line (an arrow with Alt as ESC [ 1 ; 3 D): they are taken out,
// so that a move key typed there is ignored instead of spoiling the
// command. CSI sequences end in a byte from '@' to '~'; SS3 ones (ESC O)
// take one more byte; other escapes one.
void drop_escape_sequences(std::string& line) {
  std::string kept;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != '\x1b') {
      kept.push_back(line[i++]);
      continue;
    }
    ++i;
    if (i < line.size() && line[i] == '[') {
      ++i;
      while (i < line.size() && !(line[i] >= '@' && line[i] <= '~')) ++i;
      ++i;
    } else if (i < line.size() && line[i] == 'O') {
      i += 2;
    } else {
      ++i;
    }
  }
  line.swap(kept);
}

// Appends a piece of a typed line, up to typed_line_room characters in all.
void keep_piece(std::string& line, const char* piece, std::size_t size) {
  const std::size_t room = typed_line_room - std::min(line.size(), typed_line_room);
  line.append(piece, std::min(size, room));
}

// readline hands a finished line to a plain function: it lands here.
struct EditedLine {
  std::string* line = nullptr;
  bool done = false;
  bool ended = false;  // end of input typed (Ctrl-D on an empty line)
} edited;

// The terminal's move keys: modified arrows and pages, which line editing
// leaves alone (xterm's sequences, as tmux sends them too).
struct TerminalKey {
  const char* sequence;
  ViewKey key;
};
constexpr TerminalKey terminal_keys[] = {
    {"\x1b[1;3A", ViewKey::forward},         // Alt+Up
    {"\x1b[1;3B", ViewKey::back},            // Alt+Down
    {"\x1b[1;3D", ViewKey::look_left},       // Alt+Left
    {"\x1b[1;3C", ViewKey::look_right},      // Alt+Right
    {"\x1b[1;4A", ViewKey::target_forward},  // Alt+Shift+Up
    {"\x1b[1;4B", ViewKey::target_back},     // Alt+Shift+Down
    {"\x1b[1;4D", ViewKey::target_left},     // Alt+Shift+Left
    {"\x1b[1;4C", ViewKey::target_right},    // Alt+Shift+Right
    {"\x1b[5;3~", ViewKey::up},              // Alt+Page Up
    {"\x1b[6;3~", ViewKey::down},            // Alt+Page Down
    {"\x1b[1;5A", ViewKey::closer},          // Ctrl+Up
    {"\x1b[1;5B", ViewKey::farther},         // Ctrl+Down
    {"\x1b[5;5~", ViewKey::coarser},         // Ctrl+Page Up
    {"\x1b[6;5~", ViewKey::finer},           // Ctrl+Page Down
};

StdioConsole* editing_console = nullptr;  // the console whose keys readline calls back

// A key held down repeats while the picture is redrawn: the copies of its
// sequence already waiting came while this key's redraw was due, and are
// dropped as the window drops them (repeat_dropped), so that one press moves
// once per redraw instead of working off a queue of stale moves. Other
// input that waits is handed back to readline.
void drop_waiting_repeats(std::string_view sequence) {
  std::string waiting;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  char chunk[512];
  while (waiting.size() < sizeof chunk && poll(&input, 1, 0) > 0) {
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk - waiting.size());
    if (n <= 0) break;
    waiting.append(chunk, static_cast<std::size_t>(n));
  }
  std::size_t start = 0;
  while (waiting.compare(start, sequence.size(), sequence) == 0) start += sequence.size();
  for (std::size_t i = start; i < waiting.size(); ++i) rl_stuff_char(static_cast<unsigned char>(waiting[i]));
}

// A move key on the terminal: its first line replaces what was typed and is
// entered as if typed; the rest (the redraw) waits to be read next.
int keyed_command(int, int) {
  ViewKey key;
  StdioConsole* console = editing_console;
  const std::string_view sequence(rl_executing_keyseq, static_cast<std::size_t>(rl_key_sequence_length));
  if (!console || !console->lines_for_key || !terminal_key(sequence, key)) return 0;
  drop_waiting_repeats(sequence);
  const std::vector<std::string> lines = console->lines_for_key(key);
  if (lines.empty()) return 0;
  rl_replace_line(lines[0].c_str(), 0);
  rl_point = rl_end;
  rl_redisplay();
  console->queue_keyed(std::vector<std::string>(lines.begin() + 1, lines.end()));
  return rl_newline(1, '\n');
}

// F1 on the terminal: the key list over the picture, until the next key.
bool key_list_up = false;

void write_raw(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

int show_key_list(int, int) {
  StdioConsole* console = editing_console;
  const std::string text = console && console->key_list ? console->key_list(true) : "";
  if (text.empty()) return 0;
  write_raw(text);  // the cursor comes back where it was: readline's line is untouched
  key_list_up = true;
  return 0;
}

// Every key readline reads comes through here: the first one after F1
// puts the picture back, and readline draws its line again.
int getc_hiding_key_list(std::FILE* stream) {
  const int c = rl_getc(stream);
  if (key_list_up && editing_console && editing_console->key_list) {
    key_list_up = false;
    write_raw(editing_console->key_list(false));
    rl_on_new_line();
  }
  return c;
}

void take_edited_line(char* text) {
  // Removing the handler here keeps readline from prompting for another line.
  rl_callback_handler_remove();
  edited.done = true;
  if (!text) {
    edited.ended = true;
    return;
  }
  keep_piece(*edited.line, text, std::strlen(text));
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
    // The move keys, bound after readline has read the user's own settings.
    rl_initialize();
    editing_console = this;
    for (const TerminalKey& binding : terminal_keys) rl_bind_keyseq(binding.sequence, keyed_command);
    rl_bind_keyseq("\x1bOP", show_key_list);   // F1, as xterm and tmux send it
    rl_bind_keyseq("\x1b[11~", show_key_list);  // F1 of older terminals
    rl_getc_function = getc_hiding_key_list;
  }
}

bool terminal_key(std::string_view sequence, ViewKey& key) {
  for (const TerminalKey& binding : terminal_keys) {
    if (sequence == binding.sequence) {
      key = binding.key;
      return true;
    }
  }
  return false;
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
  if (take_keyed_line(line)) return true;
  // Input already read ahead is handed out first, whichever way.
  const bool edited_now = editing && ahead_begin == ahead_end && terminal_fits_editing();
  return edited_now ? read_edited_line(line) : read_plain_line(line);
}

// A keyed line shows after the prompt as a typed one does, and joins the
// history.
bool StdioConsole::take_keyed_line(std::string& line, bool line_being_edited) {
  if (keyed.empty()) return false;
  line = keyed.front();
  keyed.pop_front();
  if (!editing) {
    write(echoed_line(line));
    return true;
  }
  // Through readline, which shows it after the prompt as it shows a typed
  // line, in place of what has been typed so far. (Leaving the line editor
  // moves the cursor to the start of the line: only after the newline.)
  edited = EditedLine{&line, false, false};
  if (!line_being_edited) {
    rl_already_prompted = 1;
    rl_callback_handler_install(partial_line.c_str(), take_edited_line);
  }
  rl_replace_line(line.c_str(), 0);
  rl_point = rl_end;
  rl_redisplay();
  rl_newline(1, '\n');
  take_edited_line(rl_copy_text(0, rl_end));
  partial_line.clear();
  return true;
}

bool StdioConsole::wait_for_input() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    if (!wait->keep_waiting()) return false;
    queue_keyed(wait->keyed_lines());
    if (!keyed.empty()) return true;
    const int ready = poll(&input, 1, wait_slice_ms);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return true;  // let the read report it
    if (ready < 0 && editing) rl_check_signals();  // readline's handlers only note a signal
  }
}

bool StdioConsole::terminal_grows_before_input() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    if (terminal_fits_editing()) return true;
    const int ready = poll(&input, 1, wait_slice_ms);
    if (ready > 0 || (ready < 0 && errno != EINTR)) return false;  // input, or an error for the read to report
    if (ready < 0) rl_check_signals();  // readline's handlers only note a signal
  }
}

// Each byte is looked at once, as it arrives; whatever the line holds beyond
// its room is dropped straight away, so an endless line costs no memory.
bool StdioConsole::read_plain_line(std::string& line) {
  for (;;) {
    if (ahead_begin == ahead_end) {
      if (input_ended) {
        if (line.empty()) return false;
        break;  // a last line without its newline
      }
      if (wait && !wait_for_input()) return false;
      // A key press waits while a typed line is half read.
      if (line.empty() && take_keyed_line(line)) return true;
      // A terminal enlarged before the line is begun: line editing again.
      // (The terminal holds back what is typed until Enter; once editing
      // takes the terminal over, what it holds is handed to the editor.)
      if (editing && !wait && line.empty() && terminal_grows_before_input()) {
        // The prompt was wrapped to the tiny width, and the terminal may
        // have moved the cursor as it laid the line out anew: the prompt is
        // written again from the line's start for the editor to follow.
        // The editor may have noted the tiny width: it takes the size anew.
        write_raw("\r" + partial_line + "\x1b[K");
        rl_reset_screen_size();
        return read_edited_line(line);
      }
      const ssize_t n = ::read(STDIN_FILENO, read_ahead, sizeof read_ahead);
      ahead_begin = ahead_end = 0;
      if (n > 0) ahead_end = static_cast<std::size_t>(n);
      else if (n == 0 || errno != EINTR) input_ended = true;
      continue;
    }
    const char* piece = read_ahead + ahead_begin;
    const std::size_t available = ahead_end - ahead_begin;
    const char* newline = static_cast<const char*>(std::memchr(piece, '\n', available));
    const std::size_t size = newline ? static_cast<std::size_t>(newline - piece) : available;
    keep_piece(line, piece, size);
    ahead_begin += newline ? size + 1 : size;
    if (newline) break;
  }
  if (editing) drop_escape_sequences(line);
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
    // A key in the window: what was typed so far gives way to its line.
    if (!keyed.empty()) return take_keyed_line(line, true);
    rl_callback_read_char();
  }
  partial_line.clear();
  return !edited.ended;
}
