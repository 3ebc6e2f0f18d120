// Console output and input for the session: the stdio console and the
// formatted print every message goes through.
#include "session/console.h"

#include <cstdarg>
#include <cstdio>

#include "session/session.h"

void StdioConsole::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

bool StdioConsole::read_line(std::string& line) {
  line.clear();
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  return c != EOF || !line.empty();
}

void console_print(Session& s, std::string_view text) { s.console.write(text); }

void console_printf(Session& s, const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  char text[256];
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof text) {
    console_print(s, std::string_view(text, static_cast<std::size_t>(n)));
  } else if (n >= 0) {
    // A long typed file name: format again into a buffer that holds it.
    std::string long_text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(long_text.data(), long_text.size(), format, again);
    long_text.pop_back();
    console_print(s, long_text);
  }
  va_end(again);
}
