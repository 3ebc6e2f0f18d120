// The picture in a window of the graphical display (SDL2): opened, or
// reused, when a drawing is shown, scaled by a whole factor, redrawn after
// every drawing and whenever the window is exposed or resized, and closed by
// the text mode. Closing it by hand ends the console's input. Its keys and
// mouse become the lines they stand for (session/driver_rules.h) through a
// hook the program's wiring sets; its title says where the view stands.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "drivers/input_wait.h"
#include "session/driver_rules.h"
#include "session/view_key.h"
#include "output/display.h"

struct SDL_Window;

// One per process: the connection to the display it makes lasts until the
// process ends.
struct WindowPresenter : Presenter, InputWait {
  WindowPresenter() = default;
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;
  ~WindowPresenter() override;

  // Connects to the graphical display; false when this machine has none
  // (no X11 or Wayland display to talk to).
  bool connect();
  void show(const Display& d) override;
  void text_mode() override;
  // Answers the window's events; false once the window has been closed.
  bool keep_waiting() override;
  // The lines of the next key or mouse move that waits, if any.
  std::vector<std::string> keyed_lines() override;

  // The lines a key stands for; the text of the title. Keys do nothing and
  // the title stays "ridgeview" without them.
  std::function<std::vector<std::string>(ViewKey)> lines_for_key;
  std::function<std::string()> title_text;

  bool window_open() const { return window != nullptr; }
  int scale() const { return shown_scale; }  // the whole factor the picture is drawn at
  bool help_shown() const { return showing_help; }

 private:
  void redraw();
  void take_key(int keycode, int modifiers, bool repeat);
  void wait_for(ViewKey key, bool repeat);
  bool connected = false;
  bool closed = false;                 // the user closed the window
  SDL_Window* window = nullptr;        // none in text mode
  std::vector<std::uint8_t> picture;   // the picture last shown, palette indices
  int shown_scale = 0;                 // 0 while no window is open
  std::deque<ViewKey> waiting_keys;    // pressed, their lines not yet read
  bool showing_help = false;           // the key list is drawn over the picture
  DragTurns drag;                      // the sideways drag in progress
  std::string shown_title;             // the title the window has
};

// The largest whole factor by which the picture fits into width x height,
// at least 1.
int whole_scale(int width, int height);
