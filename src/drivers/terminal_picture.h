// The picture shown in the terminal itself, for a machine without a
// graphical display, drawn by chafa: an image at the picture's full
// resolution where the terminal shows images (sixel, kitty, iTerm2), else
// chafa's braille and block symbols in 16 colours or true colour, as large as
// the terminal allows; then the text the drawing printed.
#pragma once
#include <string>

#include "base/text_sink.h"
#include "output/display.h"

struct ChafaTermInfo;

// How the picture reaches the terminal.
enum class TerminalImage { symbols_16_colours, symbols_true_colour, sixel, kitty, iterm2 };

struct TerminalSize {
  int columns = 80, rows = 25;          // character cells
  int cell_width = 0, cell_height = 0;  // pixels of one cell; 0: the terminal does not say
};

// The terminal an environment describes (TERM, COLORTERM, TERM_PROGRAM, ...),
// as chafa's terminal database detects it: what it shows and the escape
// sequences it understands (owned here).
struct TerminalKind {
  explicit TerminalKind(char** environment);
  ~TerminalKind();
  TerminalKind(const TerminalKind&) = delete;
  TerminalKind& operator=(const TerminalKind&) = delete;
  TerminalImage image;       // the best the terminal shows: an image kind, else symbols
  bool braille;              // symbols in braille cells; false: block elements (the Linux console's font has no braille)
  ChafaTermInfo* sequences;  // chafa's table of the terminal's sequences
};

// The terminal text that shows the picture: the screen cleared, the picture
// in the top left corner, then the picture's text (the heading scale),
// ending at the start of a fresh line where the next command is typed.
// Pure, so tests can look at it.
std::string terminal_picture(const Display& d, const TerminalSize& size, const TerminalKind& kind);

// Writes the terminal picture to the console text after each drawing, at the
// size the terminal on standard output has then. Text mode needs nothing:
// later console text simply follows.
struct TerminalPresenter : Presenter {
  explicit TerminalPresenter(TextSink& console_text);
  void show(const Display& d) override;
  void text_mode() override { shown.clear(); }
  // The terminal text that puts the key list over the picture (shown), or
  // the picture back in its place; "" while no picture is up.
  std::string key_list(bool shown_over_picture) const;

 private:
  TextSink& terminal;
  TerminalKind kind;  // the process's own terminal, from its environment
  std::string shown;  // the terminal text of the picture last shown; "" in text mode
};
