// The stdio console with the terminal's keys: typed lines from standard
// input, with line editing on a terminal, and the console text to standard
// output. The native program's console.
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/input_wait.h"
#include "drivers/line_console.h"
#include "session/session_record.h"
#include "session/view_key.h"

// Text to standard output; lines from standard input. When both are a
// terminal of at least 20 columns and 5 rows, typed lines get line editing
// and a history (GNU readline) and the text already printed on the line
// stays the prompt; otherwise (a file, a pipe, a tiny terminal) they are
// read as plain lines. A tiny terminal enlarged before a line is begun gets
// line editing back; the escape sequences of keys typed while it was tiny
// are taken out of the plain line.
// Lines that stand for a key press (in the window, or the moves bound on the
// terminal) are read as if typed: shown after the prompt and kept in the
// history.
struct StdioConsole : Console {
  StdioConsole();
  void write(std::string_view text) override;
  bool read_line(std::string& line) override;
  InputWait* wait = nullptr;  // served while a line is awaited; none by default
  // The lines a key stands for (see session/key_commands.h); while there is
  // none, the terminal's move keys do nothing.
  std::function<std::vector<std::string>(ViewKey)> lines_for_key;
  // The terminal text that puts the key list over the picture (true) or the
  // picture back (false), for F1 on the terminal; "" while there is no
  // picture in the terminal, or without it: F1 then does nothing.
  std::function<std::string(bool)> key_list;
  // Lines to be read before any typed one, as if typed.
  void queue_keyed(const std::vector<std::string>& lines) { keyed.insert(keyed.end(), lines.begin(), lines.end()); }

 private:
  bool read_plain_line(std::string& line);
  bool read_edited_line(std::string& line);
  bool wait_for_input();            // false when the wait ends the input
  // Waits for input, or for the terminal to grow to the size line editing
  // needs: true when it has, false when input came first.
  bool terminal_grows_before_input();
  // The next keyed line, shown as typed; false when none waits.
  // line_being_edited: readline is editing a typed line, which gives way.
  bool take_keyed_line(std::string& line, bool line_being_edited = false);
  std::deque<std::string> keyed;    // lines of a key press still to be read
  bool editing;                     // standard input and output are a terminal
  char read_ahead[4096];            // plain input read beyond the lines handed out
  std::size_t ahead_begin = 0;      // first byte of read_ahead not handed out
  std::size_t ahead_end = 0;        // end of the bytes read into read_ahead
  bool input_ended = false;         // standard input has reached its end
  std::string partial_line;         // text written since the last newline: the prompt
};

// The move a key sequence of the terminal stands for: Alt with the arrows
// and pages, Alt and Shift with the arrows, Ctrl with Up, Down and the
// pages; false for any other sequence (those are line editing's). Bound
// through readline while lines are edited.
bool terminal_key(std::string_view sequence, ViewKey& key);
