// The rules every driver asks of the core instead of writing them again:
// whether keys count at the prompt the session is at, which line a given
// file name answers, how a fed line is echoed, how a drag or a wheel
// becomes view keys, when a key's repeat is dropped, the key lists, and the
// names of the session's states.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "session/session_record.h"
#include "session/view_key.h"

// Keys stand for lines only where a command is asked for: elsewhere a line
// is a file name, or the Enter a fatal error waits for.
bool keys_count(const Session& s);

// The lines a key stands for at the prompt the session is at, in the order
// they are to be fed (see key_lines); none where keys do not count.
std::vector<std::string> lines_for_key(const Session& s, ViewKey key);

// The answer the given file names (MAP, then TRAILS; 0 to 2 of them) make to
// the file prompt the session is at: the map prompt gets MAP, the trail
// prompt TRAILS, or an empty line (no trails) when only MAP is given. False
// at any other prompt, or when no name is given.
bool given_name_answer(const Session& s, const std::vector<std::string>& names, std::string& line);

// A line fed by the driver rather than typed (a given name, an -e line, a
// key's line) is shown as the terminal shows a typed one: the line and its
// newline after the prompt, so the screen (and a saved transcript) says what
// was run.
std::string echoed_line(std::string_view line);

// A sideways drag of this many pixels turns the target once.
constexpr int drag_pixels_per_turn = 40;

// A sideways drag in progress: the pixels moved since its last turn.
struct DragTurns {
  int carried = 0;  // pixels, negative to the left; 0 when a drag begins
};

// The turns a sideways move of `pixels` (negative to the left) adds to the
// drag, in order: the view turns as the picture follows the hand, so a drag
// to the left looks right.
std::vector<ViewKey> drag_keys(DragTurns& drag, int pixels);

// Wheel travel not yet a whole notch.
struct WheelTravel {
  double carried = 0;  // in the driver's unit, negative away from the user
};

// The keys a wheel's travel (negative away from the user) adds up to, one
// per whole notch of `notch` units: away brings the eye closer.
std::vector<ViewKey> wheel_keys(WheelTravel& wheel, double travel, double notch);

// A held key repeats faster than the picture is redrawn: a repeat that comes
// while an earlier key's redraw is still due is dropped, so that the picture
// follows the key instead of working off a queue of stale redraws.
bool repeat_dropped(bool repeat, bool redraw_due);

// Where the key list is shown: each front end has keys of its own.
enum class KeyPlace { window, terminal };
// The key list that F1 (and "?" in the window) shows over the picture, one
// key a line.
const std::string& key_help_text(KeyPlace place);

// The name of a session state as the browser's page reads it:
// "map_name", "trail_name", "command", "fatal_wait", "ended" (also before
// the start: nothing is asked).
const char* session_state_name(SessionState state);
