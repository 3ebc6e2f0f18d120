// The picture in a window of the graphical display (SDL2): opened, or
// reused, when a drawing is shown, scaled by a whole factor, redrawn after
// every drawing and whenever the window is exposed or resized, and closed by
// the text mode. Closing it by hand ends the console's input.
#pragma once
#include <cstdint>
#include <vector>

#include "output/display.h"
#include "base/input_wait.h"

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

  bool window_open() const { return window != nullptr; }
  int scale() const { return shown_scale; }  // the whole factor the picture is drawn at

 private:
  void redraw();
  bool connected = false;
  bool closed = false;                 // the user closed the window
  SDL_Window* window = nullptr;        // none in text mode
  std::vector<std::uint8_t> picture;   // the picture last shown, palette indices
  int shown_scale = 0;                 // 0 while no window is open
};

// The largest whole factor by which the picture fits into width x height,
// at least 1.
int whole_scale(int width, int height);
