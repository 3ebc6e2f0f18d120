// Keys and the mouse as a person uses them: in the window on a virtual X
// display (keys and mouse sent with xdotool) and on the terminal (tmux).
// Each key shows as the line it stands for, the title says where the view
// stands, and the keyed session's transcript typed back line by line gives
// the same console text, picture and psout.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "session/key_commands.h"
#include "support/map_fixture.h"
#include "support/session_runner.h"
#include "support/text_count.h"
#include "support/tmux_terminal.h"
#include "support/virtual_display.h"

namespace {
using namespace std::chrono_literals;

const char* const prompts[] = {"give map data file name:", "give trail data file name:", "enter a command:"};

// The lines typed in a transcript: what follows each prompt. After a
// drawing the line being typed follows the heading scale (the drawing's
// 80 columns of text) instead of a prompt. A transcript that ends where a
// line is awaited ends with an empty one.
std::vector<std::string> typed_lines(const std::string& transcript) {
  std::vector<std::string> typed;
  std::istringstream lines(transcript);
  std::string line;
  bool after_drawing = false;
  while (std::getline(lines, line)) {
    bool prompted = false;
    for (const char* prompt : prompts) {
      if (line.rfind(prompt, 0) == 0) {
        typed.push_back(line.substr(std::string(prompt).size()));
        prompted = true;
      }
    }
    // (An empty line is the cursor's while the drawing is still being made.)
    if (!prompted && after_drawing && !line.empty()) typed.push_back(line.size() > 80 ? line.substr(80) : "");
    if (!line.empty()) after_drawing = (prompted || after_drawing) && (typed.back() == "v" || typed.back() == "f");
  }
  return typed;
}

// Waits until the terminal awaits a line after the given number of typed
// ones (and has printed nothing new for a moment: a drawing's text may
// still be coming); those typed lines.
std::vector<std::string> awaiting_line(const Terminal& terminal, std::size_t typed) {
  std::vector<std::string> lines;
  std::string previous;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string history = terminal.history();
    lines = typed_lines(history);
    if (history == previous && lines.size() == typed + 1 && lines.back().empty()) break;
    previous = history;
    std::this_thread::sleep_for(100ms);
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The values of the last status block, as the window's title shows them.
std::string status_title(const std::string& transcript) {
  const std::size_t block = transcript.rfind("target longitude latitude z: ");
  if (block == std::string::npos) return "";
  std::istringstream status(transcript.substr(block));
  std::string target, viewpoint, distance, skip, word;
  std::getline(status, target);
  std::getline(status, viewpoint);
  status >> word >> word >> word >> distance >> word >> skip;
  return "ridgeview  viewpoint " + viewpoint.substr(32) + " ft  target " + target.substr(29) + " ft  distance " +
         distance + " ft  skip " + skip.substr(5);
}

// Waits until the condition holds, for at most a few seconds.
template <typename Condition>
bool eventually(Condition condition) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (condition()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// The viewer's window on a virtual display, driven through xdotool.
struct ViewerWindow {
  explicit ViewerWindow(const std::string& display_name) : display(display_name) {}
  std::string xdotool(const std::string& arguments) const {
    std::string out = command_output("DISPLAY=" + display + " xdotool " + arguments + " 2>/dev/null");
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // Waits for the window and gives it the keyboard.
  bool find() {
    if (!eventually([&] { return !(id = xdotool("search --classname ridgeview")).empty(); })) return false;
    id = id.substr(0, id.find('\n'));
    xdotool("windowfocus --sync " + id);
    return true;
  }
  void key(const std::string& name) const { xdotool("key " + name); }
  std::string title() const { return xdotool("getwindowname " + id); }
  std::string display, id;
};

// The screen once it has stopped changing.
std::vector<std::uint8_t> settled_screenshot(const VirtualDisplay& x) {
  std::vector<std::uint8_t> shot = x.screenshot(), previous;
  for (int attempt = 0; attempt < 20 && shot != previous; ++attempt) {
    std::this_thread::sleep_for(50ms);
    previous.swap(shot);
    shot = x.screenshot();
  }
  return shot;
}

// The terminal's whole text up to the viewer's end, without tmux's own
// words after it.
std::string until_the_end(const std::string& history) { return history.substr(0, history.find("[exit")); }

// What a run shows: the terminal's whole text, the screen and psout.
struct Shown {
  std::string transcript;
  std::vector<std::uint8_t> screenshot;
  std::string psout;
};
}  // namespace

TEST(KeyedWindow, KeysAndMouseAreTheLinesTheyStandForAndTypedBackShowTheSame) {
  if (!program_installed("Xvfb") || !program_installed("xdotool") || !program_installed("tmux") ||
      !program_installed("import")) {
    GTEST_SKIP() << "Xvfb, xdotool, tmux or ImageMagick missing";
  }
  VirtualDisplay x(1024, 768);
  ASSERT_FALSE(x.name.empty()) << "Xvfb did not start";

  // 1. Keys and the mouse in the window, the viewer on a terminal beside it.
  Shown keyed;
  std::string title;
  {
    ScratchFolder folder;
    folder.write("map", flat_map(60, 60, 100).bytes());
    Terminal terminal(folder.path, "", "DISPLAY=" + x.name);
    ASSERT_TRUE(terminal.started);
    ASSERT_TRUE(terminal.reach_command_prompt()) << terminal.screen();
    terminal.line("v");
    ViewerWindow window(x.name);
    ASSERT_TRUE(window.find()) << "no window";
    // Each step: what to do, the line it stands for (its start) and the
    // redraw after it, if any.
    struct Step {
      std::function<void()> act;
      const char* line;
      const char* redraw;
    } steps[] = {
        {[&] { window.key("Up"); }, "mvf 604", "v"},
        {[&] { window.key("Left"); }, "rtl", "v"},
        {[&] { window.key("shift+Right"); }, "mtr ", "v"},
        {[&] { window.key("Prior"); }, "mvu ", "v"},
        {[&] { window.key("plus"); }, "md 0.8", "v"},
        {[&] { window.key("bracketleft"); }, "sk5", "v"},
        {[&] { window.key("f"); }, "f", nullptr},
        {[&] { window.key("minus"); }, "md 1.25", "f"},
        {[&] { window.xdotool("mousemove --window " + window.id + " 300 300 mousedown 1 mousemove_relative -- -50 0 mouseup 1"); },
         "rtr", "f"},
        {[&] { window.xdotool("click --window " + window.id + " 4"); }, "md 0.8", "f"},
        {[&] { window.key("v"); }, "v", nullptr},
        {[&] { window.key("p"); }, "ps", nullptr},
    };
    std::size_t before = 3;  // map, none, v
    for (const Step& step : steps) {
      SCOPED_TRACE(step.line);
      ASSERT_EQ(awaiting_line(terminal, before).size(), before) << terminal.history();
      step.act();
      // The step's lines are shown as typed: the command, then the redraw.
      const std::size_t after = before + (step.redraw ? 2 : 1);
      const std::vector<std::string> typed = awaiting_line(terminal, after);
      ASSERT_EQ(typed.size(), after) << terminal.history();
      EXPECT_EQ(typed[before].rfind(step.line, 0), 0u) << typed[before];
      if (step.redraw) {
        EXPECT_EQ(typed[before + 1], step.redraw);
      }
      before = after;
    }
    keyed.screenshot = settled_screenshot(x);
    title = window.title();
    // The key list over the picture until the next key.
    window.key("F1");
    EXPECT_TRUE(eventually([&] { return x.screenshot() != keyed.screenshot; })) << "no key list";
    window.key("x");
    EXPECT_TRUE(eventually([&] { return x.screenshot() == keyed.screenshot; })) << "the key list stayed";
    window.key("Escape");
    ASSERT_TRUE(terminal.shows("[exit 0]")) << terminal.screen();
    keyed.transcript = until_the_end(terminal.history());
    keyed.psout = folder.read("psout");
  }
  std::vector<std::string> lines = typed_lines(keyed.transcript);
  ASSERT_GE(lines.size(), 20u) << keyed.transcript;
  EXPECT_EQ(lines.back(), "q");
  EXPECT_EQ(title, status_title(keyed.transcript));

  // 2. The same lines typed, one at a time once the terminal has shown what
  // the keyed run showed up to there.
  Shown typed;
  {
    ScratchFolder folder;
    folder.write("map", flat_map(60, 60, 100).bytes());
    Terminal terminal(folder.path, "", "DISPLAY=" + x.name);
    ASSERT_TRUE(terminal.started);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      ASSERT_EQ(awaiting_line(terminal, i).size(), i) << terminal.history();
      if (i + 1 == lines.size()) typed.screenshot = settled_screenshot(x);
      terminal.line(lines[i]);
    }
    ASSERT_TRUE(terminal.shows("[exit 0]")) << terminal.screen();
    typed.transcript = until_the_end(terminal.history());
    typed.psout = folder.read("psout");
  }
  EXPECT_EQ(typed.transcript, keyed.transcript);
  EXPECT_EQ(typed.psout, keyed.psout);
  EXPECT_TRUE(typed.screenshot == keyed.screenshot) << "the pictures differ";

  // 3. And both are what the session draws in memory for these lines.
  SessionRun reference;
  reference.folder.write("map", flat_map(60, 60, 100).bytes());
  std::vector<std::string> before_quit(lines.begin(), lines.end() - 1);
  reference.run(before_quit);
  EXPECT_EQ(x.mismatches(keyed.screenshot, reference.session.display, 1), 0);
  EXPECT_EQ(keyed.psout, reference.psout());
}

namespace {
// The lines a session on the test map reads after the given ones for a key,
// by the key table.
std::vector<std::string> lines_for(ViewKey key, const std::vector<std::string>& before) {
  SessionRun run;
  run.folder.write("map", flat_map(60, 60, 100).bytes());
  run.run(before);
  return key_lines(key, run.session.view, run.session.map, run.session.render_mode);
}

// Waits until the terminal's screen has not changed for a moment; the screen.
std::string settled_screen(const Terminal& terminal) {
  std::string screen = terminal.screen(), previous;
  for (int attempt = 0; attempt < 50 && screen != previous; ++attempt) {
    std::this_thread::sleep_for(150ms);
    previous.swap(screen);
    screen = terminal.screen();
  }
  return screen;
}
}  // namespace

// On the terminal the moves are on Alt and Ctrl with the arrows and pages;
// each shows its line as typed and draws the picture again, and typing the
// same lines gives the same picture and psout. A key that repeats while the
// picture is redrawn moves once.
TEST(KeyedTerminal, MoveKeysAreTheLinesTheyStandForAndTypedBackShowTheSame) {
  if (!program_installed("tmux")) GTEST_SKIP() << "tmux missing";
  struct Step {
    const char* keys;  // as tmux names them; several at once arrive together
    ViewKey key;
  } steps[] = {
      {"M-Up", ViewKey::forward},
      {"M-Up M-Up M-Up", ViewKey::forward},  // a held key: the copies waiting are dropped
      {"C-Up", ViewKey::closer},
      {"M-Left", ViewKey::look_left},
      {"M-S-Right", ViewKey::target_right},
      {"M-PPage", ViewKey::up},
      {"C-Down", ViewKey::farther},
      {"C-PPage", ViewKey::coarser},
      {"M-S-Down", ViewKey::target_back},
      {"C-NPage", ViewKey::finer},
      {"M-NPage", ViewKey::down},
      {"M-Down", ViewKey::back},
      {"M-Right", ViewKey::look_right},
      {"M-S-Up", ViewKey::target_forward},
      {"M-S-Left", ViewKey::target_left},
  };
  std::vector<std::string> lines = {"map", "none", "v"};
  Shown keyed;
  {
    ScratchFolder folder;
    folder.write("map", flat_map(60, 60, 100).bytes());
    Terminal terminal(folder.path);
    ASSERT_TRUE(terminal.started);
    ASSERT_TRUE(terminal.reach_command_prompt()) << terminal.screen();
    terminal.line("v");
    settled_screen(terminal);
    ASSERT_TRUE(terminal.record_output(folder.file("output")));
    for (const Step& step : steps) {
      SCOPED_TRACE(step.keys);
      const std::vector<std::string> keyed_lines = lines_for(step.key, lines);
      ASSERT_EQ(keyed_lines.size(), 2u);
      lines.insert(lines.end(), keyed_lines.begin(), keyed_lines.end());
      const std::size_t echoes = occurrences(folder.read("output"), keyed_lines[0]);
      terminal.keys(step.keys);
      settled_screen(terminal);
      // The move shows as typed, once.
      EXPECT_EQ(occurrences(folder.read("output"), keyed_lines[0]), echoes + 1);
    }
    keyed.transcript = settled_screen(terminal);
    terminal.line("ps");
    settled_screen(terminal);
    terminal.line("q");
    ASSERT_TRUE(terminal.shows("[exit 0]")) << terminal.screen();
    keyed.psout = folder.read("psout");
  }
  Shown typed;
  {
    ScratchFolder folder;
    folder.write("map", flat_map(60, 60, 100).bytes());
    Terminal terminal(folder.path);
    ASSERT_TRUE(terminal.started);
    ASSERT_TRUE(terminal.reach_command_prompt()) << terminal.screen();
    for (std::size_t i = 2; i < lines.size(); ++i) {
      terminal.line(lines[i]);
      settled_screen(terminal);
    }
    typed.transcript = settled_screen(terminal);
    terminal.line("ps");
    settled_screen(terminal);
    terminal.line("q");
    ASSERT_TRUE(terminal.shows("[exit 0]")) << terminal.screen();
    typed.psout = folder.read("psout");
  }
  EXPECT_EQ(keyed.transcript, typed.transcript);
  EXPECT_EQ(keyed.psout, typed.psout);
  // And psout is the session's own for these lines.
  SessionRun reference;
  reference.folder.write("map", flat_map(60, 60, 100).bytes());
  lines.push_back("ps");
  reference.run(lines);
  EXPECT_EQ(keyed.psout, reference.psout());
}

// F1 on the terminal shows the key list over the picture; the next key puts
// the picture back as it was, then does what it does.
TEST(KeyedTerminal, F1ShowsTheKeyListUntilTheNextKey) {
  if (!program_installed("tmux")) GTEST_SKIP() << "tmux missing";
  ScratchFolder folder;
  folder.write("map", flat_map(60, 60, 100).bytes());
  Terminal terminal(folder.path);
  ASSERT_TRUE(terminal.started);
  ASSERT_TRUE(terminal.reach_command_prompt()) << terminal.screen();
  terminal.keys("F1");
  EXPECT_EQ(settled_screen(terminal).find("Keys of the terminal"), std::string::npos) << "a list without a picture";
  terminal.line("v");
  const std::string picture = settled_screen(terminal);
  terminal.keys("F1");
  const std::string listed = settled_screen(terminal);
  EXPECT_EQ(listed.rfind(" Keys of the terminal", 0), 0u) << listed;
  EXPECT_NE(listed.find(" Alt+Shift with arrows"), std::string::npos);
  terminal.keys("BSpace");
  EXPECT_EQ(settled_screen(terminal), picture);
  terminal.keys("F1");
  settled_screen(terminal);
  terminal.line("sh");
  EXPECT_TRUE(terminal.shows("distance to target= 6042 feet")) << terminal.screen();
  EXPECT_EQ(terminal.screen().find("Keys of the terminal"), std::string::npos);
  terminal.line("q");
  EXPECT_TRUE(terminal.shows("[exit 0]")) << terminal.screen();
}
