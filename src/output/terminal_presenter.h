// The picture shown in the terminal itself, for a machine without a
// graphical display: braille cells in the 16 ANSI colours, as large as the
// terminal allows, followed by the text the drawing printed.
#pragma once
#include <string>

#include "output/display.h"
#include "base/text_sink.h"

// The terminal text that shows the picture on a terminal of the given size:
// the screen cleared, the picture, then the picture's text (the heading
// scale), ending at the start of a fresh line where the next command is
// typed. Pure, so tests can look at it.
std::string terminal_picture(const Display& d, int columns, int rows);

// Writes the terminal picture to the console text after each drawing, at the
// size the terminal on standard output has then. Text mode needs nothing:
// later console text simply follows.
struct TerminalPresenter : Presenter {
  explicit TerminalPresenter(TextSink& console_text) : terminal(console_text) {}
  void show(const Display& d) override;
  void text_mode() override {}

 private:
  TextSink& terminal;
};
