// The browser's driver around the core. The page starts a session, hands it
// typed lines one at a time and reads back what the viewer printed, whether
// the run has ended (and its status) and, after each drawing, the in-memory
// picture: 640 x 480 palette indices. Every function the page calls is here.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>

#include "session/view_key.h"
#include "output/display.h"
#include "session/key_commands.h"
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
  SessionStep step;      // the text, end and status of the last call
  std::string line;      // the line the page is about to feed, or a key's name
  std::string key_text;  // the lines of the last key, each with its newline
};

// The keys by the names the page uses for them.
struct NamedKey {
  const char* name;
  ViewKey key;
};
constexpr NamedKey named_keys[] = {
    {"forward", ViewKey::forward},
    {"back", ViewKey::back},
    {"look_left", ViewKey::look_left},
    {"look_right", ViewKey::look_right},
    {"target_forward", ViewKey::target_forward},
    {"target_back", ViewKey::target_back},
    {"target_left", ViewKey::target_left},
    {"target_right", ViewKey::target_right},
    {"up", ViewKey::up},
    {"down", ViewKey::down},
    {"closer", ViewKey::closer},
    {"farther", ViewKey::farther},
    {"coarser", ViewKey::coarser},
    {"finer", ViewKey::finer},
    {"hidden_lines", ViewKey::hidden_lines},
    {"wire_frame", ViewKey::wire_frame},
    {"page", ViewKey::page},
    {"quit", ViewKey::quit},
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

// The lines the key named in the line buffer stands for, each with its
// newline, for the page to feed (and echo) one at a time; an unknown name
// or a key that changes nothing gives none. Returns their text's size.
EMSCRIPTEN_KEEPALIVE int rv_key_lines() {
  page->key_text.clear();
  for (const NamedKey& named : named_keys) {
    if (page->line != named.name) continue;
    const Session& s = page->session;
    for (const std::string& line : key_lines(named.key, s.view, s.map, s.render_mode)) {
      page->key_text.append(line).append("\n");
    }
  }
  return static_cast<int>(page->key_text.size());
}
EMSCRIPTEN_KEEPALIVE const char* rv_key_text() { return page->key_text.data(); }

// A sideways drag of this many pixels of the page turns the view once.
EMSCRIPTEN_KEEPALIVE int rv_drag_pixels_per_turn() { return drag_pixels_per_turn; }

// Drawings finished since the start; the picture is valid once there is one.
EMSCRIPTEN_KEEPALIVE int rv_drawings() { return page->presenter.drawings; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* rv_picture() {
  return page->session.display.pixels.empty() ? nullptr : page->session.display.pixels.data();
}

// The 16 palette colours as red, green, blue bytes.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* rv_palette() { return &palette_rgb[0][0]; }
}
