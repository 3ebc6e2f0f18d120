// The browser's driver around the core. The page starts a session, hands it
// typed lines one at a time and reads back what the viewer printed, whether
// the run has ended (and its status) and, after each drawing, the in-memory
// picture: 640 x 480 palette indices. Every function the page calls is here.
#include <emscripten/emscripten.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "output/display.h"
#include "output/display_text.h"
#include "session/session.h"

namespace {
// Counts the finished drawings, so the page repaints its canvas only then.
struct PagePresenter : Presenter {
  int drawings = 0;  // drawings shown since the session started
  void show(const Display&) override { ++drawings; }
  void text_mode() override {}
};

// Until the session can be fed one line at a time, each step replays the
// run from its start with every line typed so far: the run stops where it
// asks for the next line, and what it printed beyond the last step is the
// step's text. A session is deterministic, so the replay ends in the state
// the run would have reached.
struct AwaitingLine {};

struct ReplayConsole : Console {
  std::vector<std::string> lines;  // every line typed since the start
  std::size_t next = 0;            // the next one to hand out
  bool input_ended = false;        // the page has ended the input
  std::string output;              // everything printed since the start
  void write(std::string_view text) override { output.append(text); }
  bool read_line(std::string& line) override {
    if (next < lines.size()) {
      line = lines[next++];
      return true;
    }
    if (input_ended) return false;
    throw AwaitingLine{};
  }
};

struct Run {
  ReplayConsole console;
  PagePresenter presenter;
  Session session{console};
};

struct PageSession {
  std::vector<std::string> typed;  // the lines of the session so far
  bool input_ended = false;        // end of input given
  std::unique_ptr<Run> run;        // the latest replay
  std::string printed;             // text printed by the latest step
  bool ended = false;              // the run has ended
  int status = 0;                  // its exit status, once ended
  std::string line;                // the line the page is about to feed
} page;

void replay() {
  const std::size_t printed_before = page.run ? page.run->console.output.size() : 0;
  auto run = std::make_unique<Run>();
  run->console.lines = page.typed;
  run->console.input_ended = page.input_ended;
  run->session.display.presenter = &run->presenter;
  try {
    page.status = run_session(run->session);
    page.ended = true;
  } catch (const AwaitingLine&) {
    page.ended = false;
  }
  page.printed = run->console.output.substr(printed_before);
  page.run = std::move(run);
}
}  // namespace

// Console text of the viewer; while a screen drawing runs it also lands in
// the picture at the text cursor. (The native build has these beside its
// stdio console, which a browser cannot link.)
void console_print(Session& s, std::string_view text) {
  s.console.write(text);
  if (s.display.graphics && s.display.capture_text) display_text(s.display, text);
}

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
    std::string long_text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(long_text.data(), long_text.size(), format, again);
    long_text.pop_back();
    console_print(s, long_text);
  }
  va_end(again);
}

extern "C" {
// A new session in the current folder (psout is emptied there); its first
// text is the banner and the map file's prompt.
EMSCRIPTEN_KEEPALIVE void rv_start() {
  page = PageSession{};
  replay();
}

// Room for the next typed line, `size` bytes, which the page writes before
// calling rv_feed.
EMSCRIPTEN_KEEPALIVE char* rv_line_buffer(int size) {
  page.line.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
  return page.line.data();
}

// One typed line (without its newline) to the session.
EMSCRIPTEN_KEEPALIVE void rv_feed() {
  if (page.ended) return;
  page.typed.push_back(page.line);
  replay();
}

// The end of input: the session ends as it does at the end of a file.
EMSCRIPTEN_KEEPALIVE void rv_end_of_input() {
  if (page.ended) return;
  page.input_ended = true;
  replay();
}

// What the last step printed, as bytes.
EMSCRIPTEN_KEEPALIVE const char* rv_printed() { return page.printed.data(); }
EMSCRIPTEN_KEEPALIVE int rv_printed_size() { return static_cast<int>(page.printed.size()); }

EMSCRIPTEN_KEEPALIVE int rv_ended() { return page.ended ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int rv_status() { return page.status; }

// Drawings finished since the start; the picture is valid once there is one.
EMSCRIPTEN_KEEPALIVE int rv_drawings() { return page.run ? page.run->presenter.drawings : 0; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* rv_picture() {
  return page.run && !page.run->session.display.pixels.empty() ? page.run->session.display.pixels.data()
                                                               : nullptr;
}

// The 16 palette colours as red, green, blue bytes.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* rv_palette() { return &palette_rgb[0][0]; }
}
