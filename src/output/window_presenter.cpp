// SDL2 window of the picture. The picture is scaled by pixel replication
// into an indexed surface and blitted onto the window's own surface, so each
// picture pixel becomes an exact square of the palette colour.
#include "output/window_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

int whole_scale(int width, int height) {
  return std::max(1, std::min(width / picture_width, height / picture_height));
}

// The connection to the display lasts until the process ends; SDL_Quit
// would unload the display libraries with allocations of theirs still held.
WindowPresenter::~WindowPresenter() {
  if (window) SDL_DestroyWindow(window);
}

bool WindowPresenter::connect() {
  // Ctrl-C and friends keep ending the program as they do without a window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // An ordinary desktop window: composited, and no hold on the screensaver
  // while the viewer waits for a command.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Without the address of a display there is none to try (and the
  // attempt would only print complaints of the display libraries).
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  // Only a windowing system counts: a driver that takes over the whole
  // screen would hide the console dialogue, and an offscreen one shows nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
    SDL_Quit();
    return false;
  }
  connected = true;
  return true;
}

void WindowPresenter::show(const Display& d) {
  if (!connected || d.pixels.size() != static_cast<std::size_t>(picture_width) * picture_height) return;
  picture = d.pixels;
  if (!window) {
    SDL_Rect usable{0, 0, picture_width, picture_height};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int factor = whole_scale(usable.w, usable.h);
    window = SDL_CreateWindow("ridgeview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              picture_width * factor, picture_height * factor, SDL_WINDOW_RESIZABLE);
    if (!window) return;
    closed = false;
  }
  redraw();
}

void WindowPresenter::text_mode() {
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  shown_scale = 0;
}

bool WindowPresenter::keep_waiting() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT && window) closed = true;
    if (event.type != SDL_WINDOWEVENT || !window || event.window.windowID != SDL_GetWindowID(window)) continue;
    switch (event.window.event) {
      case SDL_WINDOWEVENT_CLOSE: closed = true; break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: redraw(); break;
      default: break;
    }
  }
  return !closed;
}

// The picture centred in the window at the largest whole factor that fits,
// black around it.
void WindowPresenter::redraw() {
  SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!target || picture.empty()) return;
  const int factor = whole_scale(target->w, target->h);
  const int w = picture_width * factor, h = picture_height * factor;
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
  if (!scaled) return;
  SDL_Color colours[16];
  for (int i = 0; i < 16; ++i) {
    colours[i] = {palette_rgb[i][0], palette_rgb[i][1], palette_rgb[i][2], 255};
  }
  SDL_SetPaletteColors(scaled->format->palette, colours, 0, 16);
  auto* rows = static_cast<std::uint8_t*>(scaled->pixels);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * scaled->pitch;
    const std::uint8_t* source = &picture[static_cast<std::size_t>(y / factor) * picture_width];
    for (int x = 0; x < w; ++x) row[x] = source[x / factor];
  }
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  SDL_Rect place{(target->w - w) / 2, (target->h - h) / 2, w, h};
  SDL_BlitSurface(scaled, nullptr, target, &place);
  SDL_FreeSurface(scaled);
  SDL_UpdateWindowSurface(window);
  shown_scale = factor;
}
