// The print every message of the session goes through, into the session's
// text; kept apart from the stdio console so that a driver without a
// terminal (the browser's) links it alone.
#include "session/console.h"

#include <cstdarg>

#include "session/session.h"

void console_print(Session& s, std::string_view text) { s.text.write(text); }

void console_printf(Session& s, const char* format, ...) {
  va_list args;
  va_start(args, format);
  sink_vprintf(s.text, format, args);
  va_end(args);
}
