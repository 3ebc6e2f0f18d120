// The window: its whole-number scale, the picture in it pixel for pixel on a
// virtual X display, also after a resize, its closing by the text mode, a
// close by hand that ends the console's input, its keys and mouse as the
// moves they stand for, the key list over the picture and the title.
#include "drivers/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "output/display_text.h"
#include "drivers/stdio_console.h"
#include "support/virtual_display.h"

namespace {
constexpr int screen_w = 1600, screen_h = 1200;  // the picture fits twice

// A picture with every colour, lines to the edges and a line of text.
Display test_picture() {
  Display d;
  display_graphics_mode(d);
  for (int colour = 1; colour < 16; ++colour) {
    display_colour(d, colour);
    display_move(d, 0, 479);
    display_line(d, colour * 42, 20);
    display_line(d, 639, 479 - colour * 3);
  }
  d.capture_text = true;
  display_text(d, "   350                   00                    10");
  return d;
}

// Serves the window's events until the screen shows the picture (or not at
// all, factor 0), for at most a few seconds; the last count of mismatches.
long settle(WindowPresenter& window, const VirtualDisplay& x, const Display& d, int factor, int left = -1,
            int top = -1) {
  long wrong = -1;
  for (int attempt = 0; attempt < 50 && wrong != 0; ++attempt) {
    window.keep_waiting();
    wrong = x.mismatches(x.screenshot(), d, factor, left, top);
    if (wrong != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return wrong;
}

// One virtual display for all the window tests of this process: the
// connection to a display, once made, lasts as long as the process.
struct WindowOnVirtualDisplay : ::testing::Test {
  static void TearDownTestSuite() { shared.reset(); }
  void SetUp() override {
    if (!program_installed("Xvfb") || !program_installed("import")) GTEST_SKIP() << "Xvfb or ImageMagick missing";
    if (!shared) shared = std::make_unique<VirtualDisplay>(screen_w, screen_h);
    x = shared.get();
    ASSERT_FALSE(x->name.empty()) << "Xvfb did not start";
    setenv("DISPLAY", x->name.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override { unsetenv("DISPLAY"); }
  static std::unique_ptr<VirtualDisplay> shared;
  VirtualDisplay* x = nullptr;
};
std::unique_ptr<VirtualDisplay> WindowOnVirtualDisplay::shared;
}  // namespace

TEST(WholeScale, IsTheLargestWholeFactorThatFits) {
  struct Case {
    int width, height, factor;
  } cases[] = {
      {1920, 1080, 2}, {1280, 960, 2}, {1279, 960, 1}, {1920, 1440, 3},
      {3840, 2160, 4}, {640, 480, 1},  {300, 200, 1},  {5000, 480, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(whole_scale(c.width, c.height), c.factor);
  }
}

TEST(WindowPresenter, FindsNoDisplayWithoutOne) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  WindowPresenter window;
  EXPECT_FALSE(window.connect());
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(WindowOnVirtualDisplay, ShowsThePicturePixelForPixelAndTextModeClosesIt) {
  WindowPresenter window;
  ASSERT_TRUE(window.connect());
  Display d = test_picture();
  window.show(d);
  EXPECT_EQ(window.scale(), 2);
  EXPECT_EQ(settle(window, *x, d, 2), 0);

  // The next drawing reuses the window.
  display_colour(d, 14);
  display_move(d, 0, 0);
  display_line(d, 639, 479);
  window.show(d);
  EXPECT_EQ(settle(window, *x, d, 2), 0);

  // Made smaller by hand, the window shows the picture once, in its middle.
  SDL_Window* shown = nullptr;
  for (Uint32 id = 1; id < 64 && !shown; ++id) shown = SDL_GetWindowFromID(id);
  ASSERT_NE(shown, nullptr);
  int left = 0, top = 0;
  SDL_GetWindowPosition(shown, &left, &top);
  SDL_SetWindowSize(shown, 900, 700);
  EXPECT_EQ(settle(window, *x, d, 1, left + 130, top + 110), 0);
  EXPECT_EQ(window.scale(), 1);

  window.text_mode();
  EXPECT_FALSE(window.window_open());
  EXPECT_EQ(settle(window, *x, d, 0), 0) << "the window is still on the screen";
}

// Closing the window by hand ends the input of the console that waits on
// it, as the end of a file does; a typed line still arrives while it is open.
TEST_F(WindowOnVirtualDisplay, ClosingTheWindowEndsTheConsolesInput) {
  WindowPresenter window;
  ASSERT_TRUE(window.connect());
  window.show(test_picture());
  ASSERT_TRUE(window.window_open());

  int typed[2];
  ASSERT_EQ(pipe(typed), 0);
  const int saved_stdin = dup(STDIN_FILENO);
  dup2(typed[0], STDIN_FILENO);
  close(typed[0]);
  StdioConsole console;
  console.wait = &window;
  std::string line;
  ASSERT_EQ(write(typed[1], "v\n", 2), 2);
  EXPECT_TRUE(console.read_line(line));
  EXPECT_EQ(line, "v");

  // What SDL reports when the user closes its last window.
  SDL_Event close_request{};
  close_request.type = SDL_QUIT;
  SDL_PushEvent(&close_request);
  EXPECT_FALSE(console.read_line(line));

  dup2(saved_stdin, STDIN_FILENO);
  close(saved_stdin);
  close(typed[1]);
}

namespace {
void press(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  event.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&event);
}

// The window whose keys name their ViewKey as their one line.
struct KeyedWindow {
  KeyedWindow() {
    window.lines_for_key = [](ViewKey key) { return std::vector<std::string>{std::to_string(static_cast<int>(key))}; };
  }
  // The lines of the keys waiting, in order.
  std::string waiting() {
    window.keep_waiting();
    std::string lines;
    for (std::vector<std::string> next; !(next = window.keyed_lines()).empty();) lines += next[0] + " ";
    return lines;
  }
  WindowPresenter window;
};

std::string named(std::initializer_list<ViewKey> keys) {
  std::string lines;
  for (const ViewKey key : keys) lines += std::to_string(static_cast<int>(key)) + " ";
  return lines;
}
}  // namespace

TEST_F(WindowOnVirtualDisplay, KeysAndTheMouseWaitAsTheirViewKeys) {
  KeyedWindow keyed;
  ASSERT_TRUE(keyed.window.connect());
  keyed.window.show(test_picture());
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    ViewKey view_key;
  } cases[] = {
      {SDLK_UP, KMOD_NONE, ViewKey::forward},         {SDLK_DOWN, KMOD_NONE, ViewKey::back},
      {SDLK_LEFT, KMOD_NONE, ViewKey::look_left},     {SDLK_RIGHT, KMOD_NONE, ViewKey::look_right},
      {SDLK_UP, KMOD_LSHIFT, ViewKey::target_forward}, {SDLK_DOWN, KMOD_RSHIFT, ViewKey::target_back},
      {SDLK_LEFT, KMOD_LSHIFT, ViewKey::target_left}, {SDLK_RIGHT, KMOD_LSHIFT, ViewKey::target_right},
      {SDLK_PAGEUP, KMOD_NONE, ViewKey::up},          {SDLK_PAGEDOWN, KMOD_NONE, ViewKey::down},
      {SDLK_EQUALS, KMOD_LSHIFT, ViewKey::closer},    {SDLK_KP_PLUS, KMOD_NONE, ViewKey::closer},
      {SDLK_MINUS, KMOD_NONE, ViewKey::farther},      {SDLK_LEFTBRACKET, KMOD_NONE, ViewKey::coarser},
      {SDLK_RIGHTBRACKET, KMOD_NONE, ViewKey::finer}, {SDLK_v, KMOD_NONE, ViewKey::hidden_lines},
      {SDLK_f, KMOD_NONE, ViewKey::wire_frame},       {SDLK_p, KMOD_NONE, ViewKey::page},
      {SDLK_q, KMOD_NONE, ViewKey::quit},             {SDLK_ESCAPE, KMOD_NONE, ViewKey::quit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    press(c.key, c.modifiers);
    EXPECT_EQ(keyed.waiting(), named({c.view_key}));
  }
  press(SDLK_x);
  EXPECT_EQ(keyed.waiting(), "") << "a key without a move";

  // Dragged sideways, one turn a 40 pixels (to the left, the view turns
  // right); the wheel away from the user comes closer.
  SDL_Event drag{};
  drag.type = SDL_MOUSEMOTION;
  drag.motion.state = SDL_BUTTON_LMASK;
  drag.motion.xrel = -30;
  SDL_PushEvent(&drag);
  EXPECT_EQ(keyed.waiting(), "") << "not yet a turn";
  SDL_PushEvent(&drag);
  EXPECT_EQ(keyed.waiting(), named({ViewKey::look_right}));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  SDL_PushEvent(&wheel);
  EXPECT_EQ(keyed.waiting(), named({ViewKey::farther}));
}

// A held key repeats faster than the picture is redrawn: its repeats that
// come while a key waits are dropped, its next press is not.
TEST_F(WindowOnVirtualDisplay, AHeldKeyWaitsOnceWhileAKeyWaits) {
  KeyedWindow keyed;
  ASSERT_TRUE(keyed.window.connect());
  keyed.window.show(test_picture());
  press(SDLK_UP);
  press(SDLK_UP, KMOD_NONE, true);
  press(SDLK_UP, KMOD_NONE, true);
  press(SDLK_LEFT);
  press(SDLK_LEFT, KMOD_NONE, true);
  EXPECT_EQ(keyed.waiting(), named({ViewKey::forward, ViewKey::look_left}));
  press(SDLK_UP, KMOD_NONE, true);  // nothing waits: the repeat counts
  EXPECT_EQ(keyed.waiting(), named({ViewKey::forward}));
}

// "?" or F1 draws the key list over the picture until the next key, which
// then does what it does; the title follows its text after every event.
TEST_F(WindowOnVirtualDisplay, TheKeyListShowsUntilTheNextKeyAndTheTitleFollows) {
  KeyedWindow keyed;
  std::string title = "ridgeview  viewpoint 1";
  keyed.window.title_text = [&title] { return title; };
  ASSERT_TRUE(keyed.window.connect());
  const Display d = test_picture();
  keyed.window.show(d);
  const int factor = screen_w / picture_width;
  ASSERT_EQ(settle(keyed.window, *x, d, factor), 0);
  for (const SDL_Keycode help : {SDLK_F1, SDLK_SLASH}) {
    SCOPED_TRACE(SDL_GetKeyName(help));
    press(help, help == SDLK_SLASH ? KMOD_LSHIFT : KMOD_NONE);
    EXPECT_EQ(keyed.waiting(), "");
    EXPECT_TRUE(keyed.window.help_shown());
    EXPECT_GT(x->mismatches(x->screenshot(), d, factor), 1000) << "no key list over the picture";
    press(SDLK_UP);
    EXPECT_EQ(keyed.waiting(), named({ViewKey::forward}));
    EXPECT_FALSE(keyed.window.help_shown());
    EXPECT_EQ(settle(keyed.window, *x, d, factor), 0) << "the key list stayed";
  }
  SDL_Window* shown = nullptr;
  for (Uint32 id = 1; id < 64 && !shown; ++id) shown = SDL_GetWindowFromID(id);
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(shown), "ridgeview  viewpoint 1");
  title = "ridgeview  viewpoint 2";
  keyed.window.keep_waiting();
  EXPECT_STREQ(SDL_GetWindowTitle(shown), "ridgeview  viewpoint 2");
}
