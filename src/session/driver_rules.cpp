// The drivers' shared rules, over the session's state and the key lines of
// session/key_commands.
#include "session/driver_rules.h"

#include <cstdlib>

#include "session/key_commands.h"

// Turns what a driver receives (keys, drags, wheel travel, given file names) into command lines or
// view keys, and supplies the texts the front ends show. The functions for keys and names only
// read the session, so feeding the resulting lines stays with the caller. Drags and wheel travel
// keep their remainder in a record the caller owns, which has to be passed again with each further
// move of the same gesture.
bool keys_count(const Session& s) { return s.state == SessionState::command; }

std::vector<std::string> lines_for_key(const Session& s, ViewKey key) {
  if (!keys_count(s)) return {};
  return key_lines(key, s.view, s.map, s.render_mode);
}

bool given_name_answer(const Session& s, const std::vector<std::string>& names, std::string& line) {
  if (names.empty()) return false;
  if (s.state == SessionState::map_name) {
    line = names[0];
    return true;
  }
  if (s.state == SessionState::trail_name) {
    line = names.size() > 1 ? names[1] : "";  // no trails, as an empty answer gives
    return true;
  }
  return false;
}

std::string echoed_line(std::string_view line) { return std::string(line) + "\n"; }

// With 40 pixels a turn, a remainder of -30 and a move of -60 make -90: two look_right keys, and
// -10 stays carried. Whatever the first loop leaves lies between -40 and 0, so one call never
// turns both ways.
std::vector<ViewKey> drag_keys(DragTurns& drag, int pixels) {
  std::vector<ViewKey> keys;
  drag.carried += pixels;
  for (; drag.carried <= -drag_pixels_per_turn; drag.carried += drag_pixels_per_turn)
    keys.push_back(ViewKey::look_right);
  for (; drag.carried >= drag_pixels_per_turn; drag.carried -= drag_pixels_per_turn)
    keys.push_back(ViewKey::look_left);
  return keys;
}

std::vector<ViewKey> wheel_keys(WheelTravel& wheel, double travel, double notch) {
  std::vector<ViewKey> keys;
  wheel.carried += travel;
  // The notch must be above zero, or this loop would not end. With a notch of 120, a travel of
  // -300 gives two closer keys and leaves -60 for the next call.
  while (std::abs(wheel.carried) >= notch) {
    const bool away = wheel.carried < 0;
    wheel.carried += away ? notch : -notch;
    keys.push_back(away ? ViewKey::closer : ViewKey::farther);
  }
  return keys;
}

bool repeat_dropped(bool repeat, bool redraw_due) { return repeat && redraw_due; }

namespace {
// One row of the key lists: the keys in the window and on the terminal
// (nullptr where the terminal has none: it types the letters as commands),
// and what they do.
struct KeyHelpRow {
  const char* window;
  const char* terminal;
  const char* does;
};
constexpr KeyHelpRow key_help_rows[] = {
    {"Up, Down", "Alt+Up, Alt+Down", "move forward, back"},
    {"Left, Right", "Alt+Left, Alt+Right", "look left, right"},
    {"Shift with arrows", "Alt+Shift with arrows", "move the target"},
    {"Page Up, Page Down", "Alt+Page Up, Alt+Page Down", "viewpoint up, down"},
    {"+ -", "Ctrl+Up, Ctrl+Down", "closer, farther"},
    {"[ ]", "Ctrl+Page Up, Ctrl+Page Down", "coarser, finer (skip)"},
    {"v f", nullptr, "hidden lines, wire frame"},
    {"p", nullptr, "a PostScript page"},
    {"q, Escape", nullptr, "quit"},
    {"drag sideways", nullptr, "turn; wheel: closer, farther"},
    {"? or F1", "F1", "this list; any key hides it"},
};

std::string key_help_for(KeyPlace place) {
  const bool window = place == KeyPlace::window;
  std::string text = window ? "\n Keys of the window\n\n" : " Keys of the terminal\n";
  const std::size_t key_column = window ? 22 : 30;  // the longest key and a blank
  for (const KeyHelpRow& row : key_help_rows) {
    const char* keys = window ? row.window : row.terminal;
    if (!keys) continue;
    std::string line = std::string(" ") + keys;
    // The resize pads short keys but would also cut long ones, so the column must stay wider than
    // the longest entry: 18 characters in the window, 28 on the terminal.
    line.resize(1 + key_column, ' ');
    text += line + row.does + "\n";
  }
  return text;
}
}  // namespace

const std::string& key_help_text(KeyPlace place) {
  // Both lists are built on the first call and live until the program ends, so the returned
  // reference stays valid.
  static const std::string window = key_help_for(KeyPlace::window);
  static const std::string terminal = key_help_for(KeyPlace::terminal);
  return place == KeyPlace::window ? window : terminal;
}

const char* session_state_name(SessionState state) {
  // Without a default label, compilers can warn when a new state has no case here.
  switch (state) {
    case SessionState::map_name: return "map_name";
    case SessionState::trail_name: return "trail_name";
    case SessionState::command: return "command";
    case SessionState::fatal_wait: return "fatal_wait";
    case SessionState::not_started:
    case SessionState::ended: break;
  }
  return "ended";
}
