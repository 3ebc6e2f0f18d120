// Keys as typed lines: the lines each key gives for a view, the move step
// scaled with the distance, the lines doing what the key says when a
// session reads them, and the title showing what the status shows.
#include "session/key_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/map_fixture.h"
#include "support/session_runner.h"
#include "view/status.h"

namespace {
// A session on a 60 x 60 flat map (the target 6042 feet from the eye,
// skip 4) after the given lines.
struct KeyedRun {
  explicit KeyedRun(const std::vector<std::string>& after_start) {
    run.folder.write("map", flat_map(60, 60, 100).bytes());
    std::vector<std::string> lines = {"map", "none"};
    lines.insert(lines.end(), after_start.begin(), after_start.end());
    run.run(lines);
  }
  std::vector<std::string> keyed(ViewKey key) const {
    return key_lines(key, run.session.view, run.session.map, run.session.render_mode);
  }
  // The text after the label in the last status block.
  std::string last(const std::string& label) const {
    const std::string& out = run.console.output;
    const std::size_t at = out.rfind(label);
    if (at == std::string::npos) return "";
    const std::size_t start = at + label.size();
    return out.substr(start, out.find_first_of(" \n", start) - start);
  }
  SessionRun run;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "|") + line;
  return text;
}

}  // namespace

TEST(KeyLines, EachKeyIsACommandAndTheLastDrawingAgain) {
  struct Case {
    ViewKey key;
    const char* after_v;  // lines after "v" (and before any drawing)
    const char* after_f;  // lines after "f"
    const char* after_map;  // lines after "map"
  } cases[] = {
      {ViewKey::forward, "mvf 604|v", "mvf 604|f", "mvf 604|map"},
      {ViewKey::back, "mvb 604|v", "mvb 604|f", "mvb 604|map"},
      {ViewKey::look_left, "rtl|v", "rtl|f", "rtl|map"},
      {ViewKey::look_right, "rtr|v", "rtr|f", "rtr|map"},
      {ViewKey::target_forward, "mtf 604|v", "mtf 604|f", "mtf 604|map"},
      {ViewKey::target_back, "mtb 604|v", "mtb 604|f", "mtb 604|map"},
      {ViewKey::target_left, "mtl 604|v", "mtl 604|f", "mtl 604|map"},
      {ViewKey::target_right, "mtr 604|v", "mtr 604|f", "mtr 604|map"},
      {ViewKey::up, "mvu 604|v", "mvu 604|f", "mvu 604|map"},
      {ViewKey::down, "mvd 604|v", "mvd 604|f", "mvd 604|map"},
      {ViewKey::closer, "md 0.8|v", "md 0.8|f", "md 0.8|map"},
      {ViewKey::farther, "md 1.25|v", "md 1.25|f", "md 1.25|map"},
      {ViewKey::coarser, "sk5|v", "sk5|f", "sk5|map"},
      {ViewKey::finer, "sk3|v", "sk3|f", "sk3|map"},
      {ViewKey::hidden_lines, "v", "v", "v"},
      {ViewKey::wire_frame, "f", "f", "f"},
      {ViewKey::page, "ps", "ps", "ps"},
      {ViewKey::quit, "q", "q", "q"},
  };
  const KeyedRun before_any({}), after_v({"v"}), after_f({"f"}), after_map({"map"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after_v);
    EXPECT_EQ(joined(before_any.keyed(c.key)), c.after_v);
    EXPECT_EQ(joined(after_v.keyed(c.key)), c.after_v);
    EXPECT_EQ(joined(after_f.keyed(c.key)), c.after_f);
    EXPECT_EQ(joined(after_map.keyed(c.key)), c.after_map);
  }
}

TEST(KeyLines, TheStepIsATenthOfTheDistanceAndAtLeastThirtyFeet) {
  struct Case {
    std::vector<std::string> lines;
    const char* distance;
    long step;
  } cases[] = {
      {{}, "6042", 604},
      {{"md 0.1"}, "604", 60},
      {{"md 0.1", "md 0.1"}, "60", 30},
      {{"md 0.1", "md 0.1", "md 0.5"}, "30", 30},
      {{"md 10"}, "60429", 6042},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const KeyedRun run(c.lines);
    ASSERT_EQ(run.last("distance to target= "), c.distance);
    EXPECT_EQ(move_step_feet(run.run.session.view), c.step);
  }
}

TEST(KeyLines, AKeyThatWouldChangeNothingGivesNoLines) {
  EXPECT_TRUE(KeyedRun({"sk0"}).keyed(ViewKey::finer).empty());
  EXPECT_TRUE(KeyedRun({"sk32766"}).keyed(ViewKey::coarser).empty());
  EXPECT_EQ(joined(KeyedRun({"sk0"}).keyed(ViewKey::coarser)), "sk1|v");
}

// The lines are real commands: read by a session they do what the key says.
TEST(KeyLines, ReadByTheSessionTheLinesDoWhatTheKeySays) {
  struct Case {
    ViewKey key;
    const char* label;  // the status value that changes
    int change;         // -1: smaller, 0: the same, 1: larger than at the start
  } cases[] = {
      {ViewKey::forward, "distance to target= ", -1},
      {ViewKey::back, "distance to target= ", 1},
      {ViewKey::closer, "distance to target= ", -1},
      {ViewKey::farther, "distance to target= ", 1},
      {ViewKey::coarser, "skip=", 1},
      {ViewKey::finer, "skip=", -1},
      {ViewKey::up, "viewpoint longitude latitude z: 119.9911 34.9911 ", 1},
      {ViewKey::down, "viewpoint longitude latitude z: 119.9911 34.9911 ", -1},
      {ViewKey::look_left, "distance to target= ", 0},
      {ViewKey::target_forward, "distance to target= ", 1},
  };
  const KeyedRun start({});
  for (const Case& c : cases) {
    const std::vector<std::string> lines = start.keyed(c.key);
    SCOPED_TRACE(joined(lines));
    const KeyedRun keyed(lines);
    EXPECT_EQ(keyed.run.console.output.find("ERROR"), std::string::npos) << "a line the session refused";
    const double before = std::stod(start.last(c.label)), after = std::stod(keyed.last(c.label));
    EXPECT_EQ((after > before) - (after < before), c.change) << before << " then " << after;
  }
  // One step forward is a tenth of the distance along the ground.
  const KeyedRun forward(start.keyed(ViewKey::forward));
  EXPECT_EQ(forward.last("viewpoint longitude latitude z: 119.9911 "), "34.9930");  // 604 feet north: 0.0018 degrees
  // Looking left moves the target, not the eye.
  const KeyedRun turned(start.keyed(ViewKey::look_left));
  EXPECT_NE(turned.last("target longitude latitude z: "), start.last("target longitude latitude z: "));
  EXPECT_EQ(turned.last("viewpoint longitude latitude z: "), start.last("viewpoint longitude latitude z: "));
}

// The title holds the numbers of the last status block, as rounded there.
TEST(ViewTitle, ShowsWhatTheStatusShows) {
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{}, {"mvf 1234.5", "rtl", "sk 7"}, {"md 0.1", "mvu 33.3", "mtr 100"}}) {
    const KeyedRun run(lines);
    SCOPED_TRACE(joined(lines));
    const std::string& out = run.run.console.output;
    const std::size_t block = out.rfind("southwest corner");
    std::istringstream status(out.substr(block));
    std::string line, target, viewpoint, distance, skip;
    while (std::getline(status, line)) {
      if (line.rfind("target longitude latitude z: ", 0) == 0) target = line.substr(29);
      if (line.rfind("viewpoint longitude latitude z: ", 0) == 0) viewpoint = line.substr(32);
    }
    distance = run.last("distance to target= ");
    skip = run.last("skip=");
    EXPECT_EQ(view_title(run.run.session.view, run.run.session.map),
              "ridgeview  viewpoint " + viewpoint + " ft  target " + target + " ft  distance " + distance +
                  " ft  skip " + skip);
  }
}

// The keys that move the eye stop short of the target and of ten times the
// map's diagonal (82,121 feet for this map); the typed "md" alone goes
// beyond, from where the keys bring the eye back. Each row names the keys
// that still give lines: f forward, b back, u up, d down, c closer, a
// farther (away), t the target back.
TEST(KeyLines, KeysThatMoveTheEyeStopShort) {
  struct Case {
    std::vector<std::string> lines;
    const char* distance;
    const char* given;
  } cases[] = {
      {{}, "6042", "fbudcat"},
      {{"md 0.1"}, "604", "fbudcat"},
      {{"md 0.1", "md 0.1"}, "60", "budca"},           // 58 feet along the ground, steps of 30
      {{"md 0.1", "md 0.1", "md 0.5"}, "30", "buda"},  // closer would be 24 feet
      {{"md 0.1", "md 0.1", "md 0.1"}, "6", "buda"},   // only md goes this near
      {{"md 10"}, "60429", "fbudcat"},
      {{"md 10", "md 1.25"}, "75537", "fudct"},        // back, up, farther would pass the bound
      {{"md 10", "md 10"}, "604297", "fdct"},
  };
  const std::pair<char, ViewKey> keys[] = {{'f', ViewKey::forward}, {'b', ViewKey::back},   {'u', ViewKey::up},
                                           {'d', ViewKey::down},    {'c', ViewKey::closer}, {'a', ViewKey::farther},
                                           {'t', ViewKey::target_back}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const KeyedRun run(c.lines);
    ASSERT_EQ(run.last("distance to target= "), c.distance);
    std::string given;
    for (const auto& [letter, key] : keys)
      if (!run.keyed(key).empty()) given += letter;
    EXPECT_EQ(given, c.given);
  }
}

// A wheel turned on and on, a key held down: the eye stops short each way
// and stays beside the map; as many notches back undo the notches the
// wheel gave.
TEST(KeyLines, AKeyHeldOnAndOnStopsShortAndTheWheelTurnsBack) {
  ScratchFolder folder;
  folder.write("map", flat_map(60, 60, 100).bytes());
  Session s;
  s.folder = folder.path;
  session_start(s);
  session_feed(s, "map");
  session_feed(s, "none");
  const auto press = [&s](ViewKey key, int times) {
    int given = 0;
    for (int n = 0; n < times; ++n) {
      const std::vector<std::string> lines = key_lines(key, s.view, s.map, s.render_mode);
      for (const std::string& line : lines) EXPECT_EQ(session_feed(s, line).printed.find("ERROR"), std::string::npos);
      given += !lines.empty();
    }
    return given;
  };
  const double start = target_distance_feet(s.view), farthest = farthest_key_feet(s.view, s.map);
  struct Hold {
    const char* name;
    ViewKey key;
    bool wheel;              // the opposite notch undoes each one
    double lowest, highest;  // feet from the target where the eye stops
  } holds[] = {
      {"closer", ViewKey::closer, true, nearest_key_feet, nearest_key_feet / 0.8},
      {"farther", ViewKey::farther, true, farthest / 1.25, farthest},
      {"forward", ViewKey::forward, false, nearest_key_feet, 2 * nearest_key_feet + 1700},  // the eye is 1672 feet up
      {"back", ViewKey::back, false, farthest / 1.1, farthest},
      {"up", ViewKey::up, false, farthest / 1.1, farthest},
  };
  for (const Hold& h : holds) {
    SCOPED_TRACE(h.name);
    const int given = press(h.key, 200);
    const double stopped = target_distance_feet(s.view);
    EXPECT_GE(stopped, h.lowest - 1);
    EXPECT_LE(stopped, h.highest);
    EXPECT_LT(std::fabs(s.view.view_lon), 1.0);  // relative degrees: still beside the map
    EXPECT_LT(std::fabs(s.view.view_lat), 1.0);
    if (!h.wheel) continue;
    EXPECT_EQ(press(h.key == ViewKey::closer ? ViewKey::farther : ViewKey::closer, given), given);
    EXPECT_NEAR(target_distance_feet(s.view), start, 1);
  }
}
