// The console seam: the viewer's only way to print and to read a typed line.
// The program runs on the terminal's console; tests give a scripted one.
#pragma once
#include <string>
#include <string_view>

struct Session;

struct Console {
  virtual ~Console() = default;
  virtual void write(std::string_view text) = 0;
  // One line without its newline; false when the input has ended.
  virtual bool read_line(std::string& line) = 0;
};

// Plain lines from standard input, text to standard output.
struct StdioConsole : Console {
  void write(std::string_view text) override;
  bool read_line(std::string& line) override;
};

// Console text of the viewer; while a screen drawing runs it also lands in
// the picture at the text cursor.
void console_print(Session& s, std::string_view text);
void console_printf(Session& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
