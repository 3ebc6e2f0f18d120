// The rules the drivers ask of the core: which prompts keys count at and
// which the given names answer, drags and wheels as keys, the key lists and
// the state names the browser reads.
#include "session/driver_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/map_fixture.h"
#include "support/session_runner.h"

namespace {
std::string keys_text(const std::vector<ViewKey>& keys) {
  std::string text;
  for (ViewKey key : keys) {
    text += key == ViewKey::look_left ? "L" : key == ViewKey::look_right ? "R"
          : key == ViewKey::closer    ? "+" : key == ViewKey::farther    ? "-" : "?";
  }
  return text;
}

const SessionState every_state[] = {SessionState::not_started, SessionState::map_name,
                                    SessionState::trail_name,  SessionState::command,
                                    SessionState::fatal_wait,  SessionState::ended};
}  // namespace

// Each state: whether keys count, the name the browser reads, and what the
// given names answer there.
TEST(DriverRules, ByTheSessionsState) {
  struct Case {
    SessionState state;
    bool keys;
    const char* name;
    bool answered;        // with two names given
    const char* answer;   // with two names; with one the trail prompt gets ""
  };
  const Case cases[] = {
      {SessionState::not_started, false, "ended", false, ""},
      {SessionState::map_name, false, "map_name", true, "a.map"},
      {SessionState::trail_name, false, "trail_name", true, "b.trails"},
      {SessionState::command, true, "command", false, ""},
      {SessionState::fatal_wait, false, "fatal_wait", false, ""},
      {SessionState::ended, false, "ended", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.state = c.state;
    EXPECT_EQ(keys_count(s), c.keys);
    EXPECT_STREQ(session_state_name(c.state), c.name);
    std::string line = "untouched";
    EXPECT_EQ(given_name_answer(s, {"a.map", "b.trails"}, line), c.answered);
    if (c.answered) {
      EXPECT_EQ(line, c.answer);
    }
    line = "untouched";
    const bool one_name = given_name_answer(s, {"a.map"}, line);
    EXPECT_EQ(one_name, c.answered);
    if (one_name) {
      EXPECT_EQ(line, c.state == SessionState::map_name ? "a.map" : "");
    }
    EXPECT_FALSE(given_name_answer(s, {}, line)) << "no names answer nothing";
  }
}

// At the command prompt a key gives the lines of key_commands; at every
// other prompt (a file name, the Enter of a fatal error) none, so a key can
// never be taken for a file name.
TEST(DriverRules, KeyLinesOnlyAtTheCommandPrompt) {
  SessionRun run;
  run.folder.write("map", flat_map(60, 60, 100).bytes());
  run.run({"map", "none"});
  Session& s = run.session;
  ASSERT_EQ(s.state, SessionState::ended);  // the input ended after the two names
  for (SessionState state : every_state) {
    SCOPED_TRACE(session_state_name(state));
    s.state = state;
    const std::vector<std::string> lines = lines_for_key(s, ViewKey::forward);
    if (state == SessionState::command) {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[1], "v");
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

// A drag turns once every 40 pixels, carrying the rest to its next move; a
// reversal first pays back what was carried.
TEST(DriverRules, DragTurns) {
  struct Case {
    const char* what;
    std::vector<int> moves;
    const char* keys;
    int carried;
  };
  const Case cases[] = {
      {"short of a turn", {39}, "", 39},
      {"exactly one", {40}, "L", 0},
      {"to the left looks right", {-40}, "R", 0},
      {"carried over moves", {25, 25, 25, 25}, "LL", 20},
      {"one long move", {130}, "LLL", 10},
      {"back and forth", {30, -60}, "", -30},
      {"reversed past two turns", {50, -100}, "LRR", -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragTurns drag;
    std::vector<ViewKey> keys;
    for (int move : c.moves) {
      const std::vector<ViewKey> made = drag_keys(drag, move);
      keys.insert(keys.end(), made.begin(), made.end());
    }
    EXPECT_EQ(keys_text(keys), c.keys);
    EXPECT_EQ(drag.carried, c.carried);
  }
}

// The wheel: a key for each whole notch of travel, away bringing the eye
// closer; a touchpad's small steps add up.
TEST(DriverRules, WheelNotches) {
  struct Case {
    const char* what;
    std::vector<double> travel;
    const char* keys;
    double carried;
  };
  const Case cases[] = {
      {"a notch away", {-100}, "+", 0},
      {"two and a half toward", {250}, "--", 50},
      {"small steps add up", {-30, -30, -30, -30}, "+", -20},
      {"short of a notch", {99.5}, "", 99.5},
      {"toward, then away", {60, -170}, "+", -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WheelTravel wheel;
    std::vector<ViewKey> keys;
    for (double t : c.travel) {
      const std::vector<ViewKey> made = wheel_keys(wheel, t, 100);
      keys.insert(keys.end(), made.begin(), made.end());
    }
    EXPECT_EQ(keys_text(keys), c.keys);
    EXPECT_DOUBLE_EQ(wheel.carried, c.carried);
  }
}

// The two key lists come from one table; each keeps its own keys and
// layout.
TEST(DriverRules, KeyLists) {
  EXPECT_EQ(key_help_text(KeyPlace::window),
            "\n"
            " Keys of the window\n"
            "\n"
            " Up, Down              move forward, back\n"
            " Left, Right           look left, right\n"
            " Shift with arrows     move the target\n"
            " Page Up, Page Down    viewpoint up, down\n"
            " + -                   closer, farther\n"
            " [ ]                   coarser, finer (skip)\n"
            " v f                   hidden lines, wire frame\n"
            " p                     a PostScript page\n"
            " q, Escape             quit\n"
            " drag sideways         turn; wheel: closer, farther\n"
            " ? or F1               this list; any key hides it\n");
  EXPECT_EQ(key_help_text(KeyPlace::terminal),
            " Keys of the terminal\n"
            " Alt+Up, Alt+Down              move forward, back\n"
            " Alt+Left, Alt+Right           look left, right\n"
            " Alt+Shift with arrows         move the target\n"
            " Alt+Page Up, Alt+Page Down    viewpoint up, down\n"
            " Ctrl+Up, Ctrl+Down            closer, farther\n"
            " Ctrl+Page Up, Ctrl+Page Down  coarser, finer (skip)\n"
            " F1                            this list; any key hides it\n");
}
