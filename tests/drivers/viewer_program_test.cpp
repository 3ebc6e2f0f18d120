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
#include "support/sixel_image.h"
#include "support/text_count.h"
#include "support/tmux_terminal.h"
#include "support/virtual_display.h"

namespace {
// The session of the given lines run in this process without any presenter:
// what the viewer must print, write and draw.
struct Reference {
  explicit Reference(const std::vector<std::string>& lines) {
    run.folder.write("map", flat_map(60, 60, 100).bytes());
    run.run(lines);
  }
  SessionRun run;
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
  // Above the heading: the picture, rows of chafa's braille cells (U+2800..
  // U+28FF, UTF-8 E2 A0..A3 xx) and block elements (U+2580..U+259F, UTF-8
  // E2 96 80..9F) filling the terminal's height.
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
      for (std::size_t i = at; i + 2 < end; ++i) {
        const bool braille = screen[i] == '\xe2' && (screen[i + 1] & 0xFC) == 0xA0 &&
                             !(screen[i + 1] == '\xa0' && screen[i + 2] == '\x80');  // not the blank one
        const bool block = screen[i] == '\xe2' && screen[i + 1] == '\x96' && (screen[i + 2] & 0xE0) == 0x80;
        cells += braille || block;
      }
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

// A terminal that shows sixel images (as the environment says) gets the
// picture itself: the viewer's output holds a sixel image that decodes to
// the picture pixel for pixel, and the heading scale follows it.
TEST(ViewerProgram, OnASixelTerminalTheOutputHoldsThePictureAsASixelImage) {
  if (!program_installed("tmux")) GTEST_SKIP() << "tmux missing";
  Reference reference({"map", "none", "v"});
  const Display& picture = reference.run.session.display;
  ScratchFolder folder;
  folder.write("map", flat_map(60, 60, 100).bytes());
  Terminal terminal(folder.path, "", "-u DISPLAY TERM=foot");
  ASSERT_TRUE(terminal.started);
  ASSERT_TRUE(terminal.reach_command_prompt()) << terminal.screen();
  ASSERT_TRUE(terminal.record_output(folder.file("output")));
  std::string heading = picture.text.substr(0, 80);
  terminal.line("v");
  ASSERT_TRUE(terminal.shows(heading.substr(0, heading.find_last_not_of(' ') + 1))) << terminal.screen();
  terminal.line("q");
  ASSERT_TRUE(terminal.shows("[exit 0]")) << terminal.screen();
  const std::string output = folder.read("output");
  const SixelImage image = decode_first_sixel(output);
  ASSERT_EQ(image.error, "") << output.substr(0, 200);
  EXPECT_EQ(palette_mismatches(image, picture), 0) << "pixels of the image that differ from the picture";
  EXPECT_NE(output.find(heading, output.find("\x1b\\")), std::string::npos) << "no heading scale after the image";
}

// A plain read begun on a terminal too small for line editing: the move
// keys' escape sequences never reach the command, whether the terminal is
// enlarged before they are typed (line editing is back: the key moves the
// view) or not (the plain line drops them).
TEST(ViewerProgram, KeysTypedAfterATinyTerminalsPromptNeverSpoilTheCommand) {
  if (!program_installed("tmux")) GTEST_SKIP() << "tmux missing";
  struct Case {
    const char* name;
    bool enlarged_before_typing;
    std::size_t turns;  // "rtl" lines the keys gave
  } cases[] = {
      {"enlarged again before the keys", true, 2},
      {"still tiny when the keys are typed", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.write("map", flat_map(60, 60, 100).bytes());
    Terminal terminal(folder.path);
    ASSERT_TRUE(terminal.started);
    ASSERT_TRUE(terminal.reach_command_prompt()) << terminal.screen();
    ASSERT_TRUE(terminal.record_output(folder.file("shown")));
    // The next prompt, and its read, come while the terminal is 10 x 3.
    ASSERT_EQ(terminal.tmux("resize-window -t viewer -x 10 -y 3"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    terminal.line("sh");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (c.enlarged_before_typing) {
      ASSERT_EQ(terminal.tmux("resize-window -t viewer -x 200 -y 60"), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    terminal.keys("M-Left");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    terminal.keys("M-Left");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    terminal.line("sh");
    ASSERT_EQ(terminal.tmux("resize-window -t viewer -x 200 -y 60"), 0);
    terminal.line("q");
    ASSERT_TRUE(terminal.shows("[exit 0]")) << terminal.history();
    const std::string history = terminal.history();
    // (A tiny terminal still echoes the keys' sequences itself, and the
    // pictures drawn over the screen leave the keyed lines only in what
    // was written.)
    EXPECT_EQ(occurrences(history, "ERROR, try again"), 0u) << history;
    EXPECT_EQ(occurrences(folder.read("shown"), "rtl\r\n"), c.turns) << history;
  }
}
