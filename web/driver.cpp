// The browser's driver around the core. The page starts a session, hands it
// typed lines one at a time and reads back what the viewer printed, whether
// the run has ended (and its status) and, after each drawing, the in-memory
// picture: 640 x 480 palette indices. Every function the page calls is here.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output/display.h"
#include "session/driver_rules.h"
#include "session/session.h"
#include "session/view_key.h"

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
  std::string echo;      // the line buffer's line as the console shows it fed
  std::string key_text;  // the lines of the last key, drag or wheel, each with its newline
  int keys_made = 0;     // the keys the last key, drag or wheel stood for
  std::vector<std::string> given_names;  // the page's answers to the two file prompts
  DragTurns drag;        // the drag on the picture in progress
  WheelTravel wheel;     // the wheel's travel on the picture, pixels
};

// A notch of a mouse wheel scrolls 100 pixels or 3 lines on a page.
constexpr double wheel_notch_pixels = 100;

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

// The lines a key stands for at the prompt the session is at, each with its
// newline, after the key text already made.
void append_key_lines(ViewKey key) {
  ++page->keys_made;
  for (const std::string& line : lines_for_key(page->session, key)) page->key_text.append(line).append("\n");
}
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

// The line in the line buffer as the console shows a line fed to it (see
// echoed_line), for the page to print before it feeds the line. Returns its
// size.
EMSCRIPTEN_KEEPALIVE int rv_echo() {
  page->echo = echoed_line(page->line);
  return static_cast<int>(page->echo.size());
}
EMSCRIPTEN_KEEPALIVE const char* rv_echo_text() { return page->echo.data(); }

// One typed line (without its newline) to the session.
EMSCRIPTEN_KEEPALIVE void rv_feed() { page->step = session_feed(page->session, page->line); }

// What the last call printed, as bytes.
EMSCRIPTEN_KEEPALIVE const char* rv_printed() { return page->step.printed.data(); }
EMSCRIPTEN_KEEPALIVE int rv_printed_size() { return static_cast<int>(page->step.printed.size()); }

EMSCRIPTEN_KEEPALIVE int rv_ended() { return page->step.ended ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int rv_status() { return page->step.status; }

// What the next line answers, by the state's name: "map_name",
// "trail_name", "command", "fatal_wait" or "ended".
EMSCRIPTEN_KEEPALIVE const char* rv_asks() { return session_state_name(page->session.state); }

// The two file names in the line buffer, MAP then TRAILS, each ended by a
// null byte (which no file name holds), which answer the file prompts from
// now on.
EMSCRIPTEN_KEEPALIVE void rv_give_names() {
  page->given_names.clear();
  for (std::size_t from = 0, end; (end = page->line.find('\0', from)) != std::string::npos; from = end + 1)
    page->given_names.push_back(page->line.substr(from, end - from));
}

// The given name that answers the prompt the session is at, into the key
// text for the page to feed; -1 when the names answer none.
EMSCRIPTEN_KEEPALIVE int rv_given_answer() {
  std::string answer;
  if (!given_name_answer(page->session, page->given_names, answer)) return -1;
  page->key_text = answer;
  return static_cast<int>(answer.size());
}

// The lines the key named in the line buffer stands for, each with its
// newline, for the page to feed (and echo) one at a time; an unknown name,
// a key that changes nothing, and any key at a prompt where keys do not
// count give none. Returns their text's size.
EMSCRIPTEN_KEEPALIVE int rv_key_lines() {
  page->key_text.clear();
  page->keys_made = 0;
  for (const NamedKey& named : named_keys) {
    if (page->line == named.name) append_key_lines(named.key);
  }
  return static_cast<int>(page->key_text.size());
}
EMSCRIPTEN_KEEPALIVE const char* rv_key_text() { return page->key_text.data(); }
// The keys (turns, notches) the last call of rv_key_lines, rv_drag_lines or
// rv_wheel_lines stood for, with lines or none.
EMSCRIPTEN_KEEPALIVE int rv_keys_made() { return page->keys_made; }

// A drag on the picture begins.
EMSCRIPTEN_KEEPALIVE void rv_drag_begin() { page->drag = DragTurns{}; }
// The drag moved `pixels` sideways (negative to the left): the lines of the
// turns it makes, as rv_key_lines gives a key's.
EMSCRIPTEN_KEEPALIVE int rv_drag_lines(int pixels) {
  page->key_text.clear();
  page->keys_made = 0;
  for (ViewKey key : drag_keys(page->drag, pixels)) append_key_lines(key);
  return static_cast<int>(page->key_text.size());
}
// The wheel scrolled `delta` (negative away from the user) in the page's
// unit `mode` (0 pixels, 1 lines, 2 pages): the lines of the whole notches
// it makes with the travel before it.
EMSCRIPTEN_KEEPALIVE int rv_wheel_lines(double delta, int mode) {
  page->key_text.clear();
  page->keys_made = 0;
  const double per_unit = mode == 1 ? wheel_notch_pixels / 3 : mode == 2 ? wheel_notch_pixels : 1;
  for (ViewKey key : wheel_keys(page->wheel, delta * per_unit, wheel_notch_pixels)) append_key_lines(key);
  return static_cast<int>(page->key_text.size());
}

// Drawings finished since the start; the picture is valid once there is one.
EMSCRIPTEN_KEEPALIVE int rv_drawings() { return page->presenter.drawings; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* rv_picture() {
  return page->session.display.pixels.empty() ? nullptr : page->session.display.pixels.data();
}

// The 16 palette colours as red, green, blue bytes.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* rv_palette() { return &palette_rgb[0][0]; }
}
