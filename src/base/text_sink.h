// Where printed text goes: the one seam every message of the viewer passes
// through. The session collects it for the driver (and, during a screen
// drawing, draws it into the picture); a test keeps it in a string.
#pragma once
#include <cstdarg>
#include <string>
#include <string_view>

struct TextSink {
  virtual ~TextSink() = default;
  virtual void write(std::string_view text) = 0;
};

// Formats like printf and writes the result, however long it is.
void sink_printf(TextSink& sink, const char* format, ...) __attribute__((format(printf, 2, 3)));
void sink_vprintf(TextSink& sink, const char* format, va_list args) __attribute__((format(printf, 2, 0)));

// Keeps everything written, in order: for tests and for collecting text.
struct TextLog : TextSink {
  std::string output;  // all text written so far
  void write(std::string_view text) override { output.append(text); }
};
