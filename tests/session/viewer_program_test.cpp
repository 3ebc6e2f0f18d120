// The built viewer as a person runs it: with input and output redirected to
// files it prints exactly what a session without any picture prints; on a
// terminal (tmux) typed lines are edited and recalled; on a graphical display
// the drawing appears in a window; on a bare terminal it appears in the
// terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/map_fixture.h"
#include "support/session_runner.h"
#include "support/text_count.h"
#include "support/virtual_display.h"

namespace {
std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string command_output(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
  pclose(pipe);
  return out;
}

// The session of the given lines run in this process without any presenter:
// what the viewer must print, write and draw.
struct Reference {
  explicit Reference(const std::vector<std::string>& lines) {
    run.folder.write("map", flat_map(60, 60, 100).bytes());
    run.run(lines);
  }
  SessionRun run;
};

// A terminal of 200 x 60 cells in a tmux server of its own, running the
// viewer in a folder with a map and no display.
struct Terminal {
  // redirect: shell redirections for the viewer, such as ">console".
  explicit Terminal(const std::string& folder, const std::string& redirect = "")
      : socket("ridgeview-test-" + std::to_string(getpid())) {
    // The shell reports the exit status on the screen (tmux itself may lose it).
    const std::string viewer = "cd " + shell_quote(folder) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                               shell_quote(viewer_binary()) + " " + redirect + "; echo \"[exit $?]\"";
    started = tmux("new-session -d -x 200 -y 60 -s viewer " + shell_quote(viewer)) == 0 &&
              tmux("set-option -t viewer remain-on-exit on") == 0;
  }
  ~Terminal() { tmux("kill-server"); }
  int tmux(const std::string& arguments) const {
    return std::system(("tmux -L " + socket + " -f /dev/null " + arguments + " >/dev/null 2>&1").c_str());
  }
  void keys(const std::string& keys) const { tmux("send-keys -t viewer " + keys); }
  void line(const std::string& text) const { keys("-l " + shell_quote(text) + " \\; send-keys -t viewer Enter"); }
  std::string screen() const {
    return command_output("tmux -L " + socket + " capture-pane -p -t viewer 2>/dev/null");
  }
  // Waits until the screen holds the text the given number of times.
  bool shows(const std::string& text, std::size_t times = 1) const {
    for (int attempt = 0; attempt < 100; ++attempt) {
      if (occurrences(screen(), text) >= times) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Answers both prompts (map "map", no trails) and waits for the first
  // command prompt; false when a prompt did not appear.
  bool reach_command_prompt() const {
    if (!shows("give map data file name:")) return false;
    line("map");
    if (!shows("give trail data file name:")) return false;
    line("none");
    return shows("enter a command:");
  }
  std::string socket;
  bool started = false;
};
}  // namespace

// Redirected input and output: the console text and psout are those of a
// session without any presenter, whether or not a graphical display is there.
TEST(ViewerProgram, RedirectedRunPrintsAndWritesWhatASessionWithoutPictureDoes) {
  const std::vector<std::string> lines = {"map", "none", "v", "sh", "ps", "f", "ps", "sk2", "q"};
  Reference reference(lines);
  std::unique_ptr<VirtualDisplay> x;
  if (program_installed("Xvfb")) x = std::make_unique<VirtualDisplay>(1024, 768);
  struct Case {
    const char* name;
    std::string display;
  } cases[] = {
      {"no display", ""},
      {"a graphical display", x ? x->name : ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) != "no display" && c.display.empty()) continue;  // no Xvfb here
    ScratchFolder folder;
    folder.write("map", flat_map(60, 60, 100).bytes());
    std::string typed;
    for (const std::string& line : lines) typed += line + "\n";
    folder.write("typed", typed);
    const std::string display = c.display.empty() ? "-u DISPLAY" : "DISPLAY=" + c.display;
    const int status = std::system(("cd " + shell_quote(folder.path) + " && env -u WAYLAND_DISPLAY " + display + " " +
                                    shell_quote(viewer_binary()) + " <typed >console 2>errors")
                                       .c_str());
    EXPECT_EQ(WEXITSTATUS(status), reference.run.status);
    EXPECT_EQ(folder.read("console"), reference.run.console.output);
    EXPECT_EQ(folder.read("psout"), reference.run.psout());
    EXPECT_EQ(folder.read("errors"), "");
  }
}

// On a terminal the prompt stays as it is, typed lines can be edited, and
// up arrow then Enter repeats the previous command.
TEST(ViewerProgram, OnATerminalUpArrowRepeatsThePreviousCommand) {
  if (!program_installed("tmux")) GTEST_SKIP() << "tmux missing";
  ScratchFolder folder;
  folder.write("map", flat_map(60, 60, 100).bytes());
  Terminal terminal(folder.path);
  ASSERT_TRUE(terminal.started);
  ASSERT_TRUE(terminal.reach_command_prompt()) << terminal.screen();
  terminal.line("xyz");
  // Keys typed before the next prompt would be echoed by the terminal itself.
  ASSERT_TRUE(terminal.shows("enter a command:", 2));
  terminal.keys("Up");
  terminal.keys("Enter");
  ASSERT_TRUE(terminal.shows("ERROR, try again", 2)) << terminal.screen();
  ASSERT_TRUE(terminal.shows("enter a command:", 3));
  // Editing: a wrong letter taken back with Backspace; the line is what the dispatch sees.
  terminal.keys("-l sh8");
  terminal.keys("BSpace");
  terminal.keys("Enter");
  ASSERT_TRUE(terminal.shows("enter q to quit", 4)) << terminal.screen();
  const std::string screen = terminal.screen();
  EXPECT_EQ(occurrences(screen, "enter a command:sh\n"), 1u) << screen;
  EXPECT_EQ(occurrences(screen, "ERROR, try again"), 2u) << "the edited line was not sh\n" << screen;
  EXPECT_EQ(occurrences(screen, "give map data file name:map\n"), 1u) << screen;
  EXPECT_EQ(occurrences(screen, "enter a command:xyz\n"), 2u) << "the prompt was printed twice or lost\n" << screen;
  terminal.line("q");
  EXPECT_TRUE(terminal.shows("[exit 0]")) << terminal.screen();
}

// The drawing appears in a window of the graphical display, pixel for pixel
// the picture a session draws in memory, twice enlarged on a 1600 x 1200
// screen; "q" closes the window and ends the viewer with status 0.
// Typing on a terminal with the output going to a file: the file holds the
// console text alone, as without any presenter, and no echo of the keys.
TEST(ViewerProgram, TypedOnATerminalWithOutputToAFileTheFileHoldsTheConsoleText) {
  if (!program_installed("tmux")) GTEST_SKIP() << "tmux missing";
  const std::vector<std::string> lines = {"map", "none", "v", "xyz", "sh", "q"};
  Reference reference(lines);
  ScratchFolder folder;
  folder.write("map", flat_map(60, 60, 100).bytes());
  Terminal terminal(folder.path, ">console");
  ASSERT_TRUE(terminal.started);
  for (const std::string& line : lines) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    terminal.line(line);
  }
  ASSERT_TRUE(terminal.shows("[exit 0]")) << terminal.screen();
  EXPECT_EQ(folder.read("console"), reference.run.console.output);
}

TEST(ViewerProgram, DrawingAppearsInAWindowPixelForPixel) {
  if (!program_installed("Xvfb") || !program_installed("import")) GTEST_SKIP() << "Xvfb or ImageMagick missing";
  VirtualDisplay x(1600, 1200);
  ASSERT_FALSE(x.name.empty()) << "Xvfb did not start";
  Reference reference({"map", "none", "v"});
  const Display& picture = reference.run.session.display;
  ASSERT_FALSE(picture.pixels.empty()) << "v drew nothing";

  ScratchFolder folder;
  folder.write("map", flat_map(60, 60, 100).bytes());
  ViewerProcess viewer(folder.path, {"DISPLAY=" + x.name, "WAYLAND_DISPLAY"});
  viewer.type("map\nnone\nv\n");
  long wrong = -1;
  for (int attempt = 0; attempt < 100 && wrong != 0; ++attempt) {
    wrong = x.mismatches(x.screenshot(), picture, 2);
    if (wrong != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(wrong, 0) << "the window does not show the picture";

  viewer.type("q\n");
  EXPECT_EQ(viewer.wait(10), 0);
  EXPECT_EQ(x.mismatches(x.screenshot(), picture, 0), 0) << "the window stayed";
  EXPECT_EQ(folder.read("console.txt"), reference.run.console.output);
}

// Without a graphical display the drawing appears in the terminal, followed
// by the heading scale, and the next command is typed below it.
TEST(ViewerProgram, DrawingAppearsInTheTerminalWithTheHeadingScale) {
  if (!program_installed("tmux")) GTEST_SKIP() << "tmux missing";
  Reference reference({"map", "none", "v"});
  std::string heading = reference.run.session.display.text.substr(0, 80);
  heading.erase(heading.find_last_not_of(' ') + 1);  // the screen holds no trailing blanks
  ASSERT_FALSE(heading.empty()) << "v printed no heading scale";

  ScratchFolder folder;
  folder.write("map", flat_map(60, 60, 100).bytes());
  Terminal terminal(folder.path);
  ASSERT_TRUE(terminal.started);
  ASSERT_TRUE(terminal.reach_command_prompt()) << terminal.screen();
  terminal.line("v");
  // Above the heading: the picture, rows of braille cells (U+2800..U+28FF,
  // UTF-8 E2 A0..A3 xx) filling the terminal's height.
  std::string screen;
  std::size_t picture_rows = 0, lit_cells = 0;
  for (int attempt = 0; attempt < 100 && picture_rows < 40; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    screen = terminal.screen();
    const std::size_t heading_at = screen.find("\n" + heading + "\n");
    picture_rows = lit_cells = 0;
    for (std::size_t at = 0; heading_at != std::string::npos && at < heading_at;) {
      const std::size_t end = screen.find('\n', at);
      std::size_t cells = 0;
      for (std::size_t i = at; i + 1 < end; ++i) cells += screen[i] == '\xe2' && (screen[i + 1] & 0xFC) == 0xA0;
      picture_rows += cells > 0;
      lit_cells += cells;
      at = end + 1;
    }
  }
  EXPECT_GE(picture_rows, 40u) << screen;
  EXPECT_GE(lit_cells, 500u) << screen;

  terminal.line("sh");
  ASSERT_TRUE(terminal.shows("enter q to quit")) << terminal.screen();
  screen = terminal.screen();
  EXPECT_NE(screen.find(heading + "\nsh\nsouthwest corner"), std::string::npos) << screen;
  terminal.line("q");
  EXPECT_TRUE(terminal.shows("[exit 0]")) << terminal.screen();
}
