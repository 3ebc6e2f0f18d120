// The browser's driver around the core. The page starts a session, hands it
// typed lines one at a time and reads back what the viewer printed, whether
// the run has ended (and its status) and, after each drawing, the in-memory
// picture: 640 x 480 palette indices. Every function the page calls is here.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>

#include "output/display.h"
#include "session/session.h"

namespace {
// Counts the finished drawings, so the page repaints its canvas only then.
struct PagePresenter : Presenter {
  int drawings = 0;  // drawings shown since the session started
  void show(const Display&) override { ++drawings; }
  void text_mode() override {}
};

// One run of the viewer and what its last step gave.
struct PageSession {
  PageSession() { session.display.presenter = &presenter; }
  Session session;
  PagePresenter presenter;
  SessionStep step;  // the text, end and status of the last call
  std::string line;  // the line the page is about to feed
};
std::unique_ptr<PageSession> page;
}  // namespace

extern "C" {
// A new run in the current folder (psout is emptied there once the map file
// is taken); its first text is the banner and the map file's prompt.
EMSCRIPTEN_KEEPALIVE void rv_start() {
  page = std::make_unique<PageSession>();
  page->step = session_start(page->session);
}

// Room for the next typed line, `size` bytes, which the page writes before
// calling rv_feed.
EMSCRIPTEN_KEEPALIVE char* rv_line_buffer(int size) {
  page->line.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
  return page->line.data();
}

// One typed line (without its newline) to the session.
EMSCRIPTEN_KEEPALIVE void rv_feed() { page->step = session_feed(page->session, page->line); }

// What the last call printed, as bytes.
EMSCRIPTEN_KEEPALIVE const char* rv_printed() { return page->step.printed.data(); }
EMSCRIPTEN_KEEPALIVE int rv_printed_size() { return static_cast<int>(page->step.printed.size()); }

EMSCRIPTEN_KEEPALIVE int rv_ended() { return page->step.ended ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int rv_status() { return page->step.status; }

// What the next line answers: 1 the map file's name, 2 the trail file's
// name, 3 a command, 4 the Enter a fatal error waits for, 5 nothing (ended).
EMSCRIPTEN_KEEPALIVE int rv_asks() {
  switch (page->session.state) {
    case SessionState::map_name: return 1;
    case SessionState::trail_name: return 2;
    case SessionState::command: return 3;
    case SessionState::fatal_wait: return 4;
    case SessionState::not_started:
    case SessionState::ended: break;
  }
  return 5;
}

// 1 when the picture was last drawn by "f", 0 when by "v" (and at the start).
EMSCRIPTEN_KEEPALIVE int rv_render_mode() { return page->session.render_mode; }

// Drawings finished since the start; the picture is valid once there is one.
EMSCRIPTEN_KEEPALIVE int rv_drawings() { return page->presenter.drawings; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* rv_picture() {
  return page->session.display.pixels.empty() ? nullptr : page->session.display.pixels.data();
}

// The 16 palette colours as red, green, blue bytes.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* rv_palette() { return &palette_rgb[0][0]; }
}
