// The console seam: the viewer's only way to print and to read a typed line.
// The program runs on the terminal's console; tests give a scripted one.
#pragma once
#include <string>
#include <string_view>

#include "base/input_wait.h"

struct Session;

struct Console {
  virtual ~Console() = default;
  virtual void write(std::string_view text) = 0;
  // One line without its newline; false when the input has ended.
  virtual bool read_line(std::string& line) = 0;
};

// Text to standard output; lines from standard input. When both are a
// terminal, typed lines get line editing and a history (GNU readline) and
// the text already printed on the line stays the prompt; otherwise (a file,
// a pipe) they are read as plain lines.
struct StdioConsole : Console {
  StdioConsole();
  void write(std::string_view text) override;
  bool read_line(std::string& line) override;
  InputWait* wait = nullptr;  // served while a line is awaited; none by default

 private:
  bool read_plain_line(std::string& line);
  bool read_edited_line(std::string& line);
  bool wait_for_input();      // false when the wait ends the input
  bool editing;               // standard input and output are a terminal
  std::string read_ahead;     // plain input read beyond the lines handed out
  bool input_ended = false;   // standard input has reached its end
  std::string partial_line;   // text written since the last newline: the prompt
};

// Console text of the viewer, into the session's text (see SessionText):
// while a screen drawing runs it also lands in the picture at the text cursor.
void console_print(Session& s, std::string_view text);
void console_printf(Session& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
