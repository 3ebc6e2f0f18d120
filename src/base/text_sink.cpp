// Formatted printing into a text sink.
#include "base/text_sink.h"

#include <cstdio>

void sink_vprintf(TextSink& sink, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  char text[256];
  const int n = std::vsnprintf(text, sizeof text, format, args);
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof text) {
    sink.write(std::string_view(text, static_cast<std::size_t>(n)));
  } else if (n >= 0) {
    // A long typed file name: format again into a buffer that holds it.
    std::string long_text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(long_text.data(), long_text.size(), format, again);
    long_text.pop_back();
    sink.write(long_text);
  }
  va_end(again);
}

void sink_printf(TextSink& sink, const char* format, ...) {
  va_list args;
  va_start(args, format);
  sink_vprintf(sink, format, args);
  va_end(args);
}
