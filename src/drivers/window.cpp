// SDL2 window of the picture. The picture is scaled by pixel replication
// into an indexed surface and blitted onto the window's own surface, so each
// picture pixel becomes an exact square of the palette colour.
#include "drivers/window.h"

#include <SDL.h>
#include <dlfcn.h>

#include "output/display_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {
// SDL2 is opened when there is a display to connect to, not linked in: its
// library and the dozens it pulls in would otherwise be loaded at every
// start, which is most of the time of a short run without a display.
struct SdlLibrary {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_Init) Init;
  decltype(&SDL_Quit) Quit;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
  decltype(&SDL_DestroyWindow) DestroyWindow;
  decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_PollEvent) PollEvent;
  decltype(&SDL_GetWindowID) GetWindowID;
  decltype(&SDL_GetWindowSurface) GetWindowSurface;
  decltype(&SDL_CreateRGBSurfaceWithFormat) CreateRGBSurfaceWithFormat;
  decltype(&SDL_SetPaletteColors) SetPaletteColors;
  decltype(&SDL_FillRect) FillRect;
  decltype(&SDL_MapRGB) MapRGB;
  decltype(&SDL_UpperBlit) UpperBlit;
  decltype(&SDL_FreeSurface) FreeSurface;
  decltype(&SDL_UpdateWindowSurface) UpdateWindowSurface;
  decltype(&SDL_SetWindowTitle) SetWindowTitle;
};
const SdlLibrary* sdl = nullptr;  // set once the library is open

bool open_sdl() {
  static SdlLibrary library;
  if (sdl) return true;
  void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return false;
  bool complete = true;
  auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    complete = complete && function;
  };
  find(library.SetHint, "SDL_SetHint");
  find(library.Init, "SDL_Init");
  find(library.Quit, "SDL_Quit");
  find(library.GetCurrentVideoDriver, "SDL_GetCurrentVideoDriver");
  find(library.DestroyWindow, "SDL_DestroyWindow");
  find(library.GetDisplayUsableBounds, "SDL_GetDisplayUsableBounds");
  find(library.CreateWindow, "SDL_CreateWindow");
  find(library.PollEvent, "SDL_PollEvent");
  find(library.GetWindowID, "SDL_GetWindowID");
  find(library.GetWindowSurface, "SDL_GetWindowSurface");
  find(library.CreateRGBSurfaceWithFormat, "SDL_CreateRGBSurfaceWithFormat");
  find(library.SetPaletteColors, "SDL_SetPaletteColors");
  find(library.FillRect, "SDL_FillRect");
  find(library.MapRGB, "SDL_MapRGB");
  find(library.UpperBlit, "SDL_UpperBlit");
  find(library.FreeSurface, "SDL_FreeSurface");
  find(library.UpdateWindowSurface, "SDL_UpdateWindowSurface");
  find(library.SetWindowTitle, "SDL_SetWindowTitle");
  if (complete) sdl = &library;
  return complete;
}
}  // namespace

int whole_scale(int width, int height) {
  return std::max(1, std::min(width / picture_width, height / picture_height));
}

// The connection to the display lasts until the process ends; SDL_Quit
// would unload the display libraries with allocations of theirs still held.
WindowPresenter::~WindowPresenter() {
  if (window) sdl->DestroyWindow(window);
}

bool WindowPresenter::connect() {
  // Without the address of a display there is none to try (and the
  // attempt would only print complaints of the display libraries).
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
  if (!open_sdl()) return false;
  // Ctrl-C and friends keep ending the program as they do without a window.
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // An ordinary desktop window: composited, and no hold on the screensaver
  // while the viewer waits for a command.
  sdl->SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  sdl->SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window surface straight through the windowing system (shared memory
  // on X11): a whole-picture copy needs no GL context, which on a machine
  // without a GPU is a software rasterizer that takes longer than the drawing.
  sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (sdl->Init(SDL_INIT_VIDEO) != 0) return false;
  // Only a windowing system counts: a driver that takes over the whole
  // screen would hide the console dialogue, and an offscreen one shows nothing.
  const char* driver = sdl->GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
    sdl->Quit();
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
    sdl->GetDisplayUsableBounds(0, &usable);
    const int factor = whole_scale(usable.w, usable.h);
    shown_title = title_text ? title_text() : "ridgeview";
    window = sdl->CreateWindow(shown_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              picture_width * factor, picture_height * factor, SDL_WINDOW_RESIZABLE);
    if (!window) return;
    closed = false;
  }
  redraw();
}

void WindowPresenter::text_mode() {
  if (window) sdl->DestroyWindow(window);
  window = nullptr;
  shown_scale = 0;
}

bool WindowPresenter::keep_waiting() {
  if (!connected) return !closed;
  SDL_Event event;
  while (sdl->PollEvent(&event)) {
    if (event.type == SDL_QUIT && window) closed = true;
    if (!window) continue;
    if (event.type == SDL_KEYDOWN) take_key(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
    // Dragging sideways turns the target as the picture follows the hand:
    // to the left, the view turns right.
    if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK)) {
      for (ViewKey key : drag_keys(drag, event.motion.xrel)) wait_for(key, true);
    }
    if (event.type == SDL_MOUSEBUTTONUP) drag = DragTurns{};
    // One notch for each wheel event, whatever it reports.
    if (event.type == SDL_MOUSEWHEEL && event.wheel.y != 0) {
      const int away = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      WheelTravel one_notch;
      for (ViewKey key : wheel_keys(one_notch, away > 0 ? -1 : 1, 1)) wait_for(key, true);
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != sdl->GetWindowID(window)) continue;
    switch (event.window.event) {
      case SDL_WINDOWEVENT_CLOSE: closed = true; break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: redraw(); break;
      default: break;
    }
  }
  if (window && title_text) {
    const std::string title = title_text();
    if (title != shown_title) sdl->SetWindowTitle(window, title.c_str());
    shown_title = title;
  }
  return !closed;
}

// A key press: the key list shown or hidden, or a view key to wait for.
void WindowPresenter::take_key(int keycode, int modifiers, bool repeat) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool help_key = keycode == SDLK_F1 || keycode == SDLK_QUESTION || (keycode == SDLK_SLASH && shift);
  if (showing_help || help_key) {
    if (repeat) return;
    showing_help = !showing_help && help_key;
    redraw();
    if (help_key) return;
  }
  switch (keycode) {
    case SDLK_UP: wait_for(shift ? ViewKey::target_forward : ViewKey::forward, repeat); break;
    case SDLK_DOWN: wait_for(shift ? ViewKey::target_back : ViewKey::back, repeat); break;
    case SDLK_LEFT: wait_for(shift ? ViewKey::target_left : ViewKey::look_left, repeat); break;
    case SDLK_RIGHT: wait_for(shift ? ViewKey::target_right : ViewKey::look_right, repeat); break;
    case SDLK_PAGEUP: wait_for(ViewKey::up, repeat); break;
    case SDLK_PAGEDOWN: wait_for(ViewKey::down, repeat); break;
    // "+" shares its key with "=" on most keyboards.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: wait_for(ViewKey::closer, repeat); break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: wait_for(ViewKey::farther, repeat); break;
    case SDLK_LEFTBRACKET: wait_for(ViewKey::coarser, repeat); break;
    case SDLK_RIGHTBRACKET: wait_for(ViewKey::finer, repeat); break;
    case SDLK_v: wait_for(ViewKey::hidden_lines, repeat); break;
    case SDLK_f: wait_for(ViewKey::wire_frame, repeat); break;
    case SDLK_p: wait_for(ViewKey::page, repeat); break;
    case SDLK_q:
    case SDLK_ESCAPE: wait_for(ViewKey::quit, repeat); break;
    default: break;
  }
}

// A key that still waits is a redraw still due.
void WindowPresenter::wait_for(ViewKey key, bool repeat) {
  if (repeat_dropped(repeat, !waiting_keys.empty())) return;
  waiting_keys.push_back(key);
}

std::vector<std::string> WindowPresenter::keyed_lines() {
  if (waiting_keys.empty() || !lines_for_key) return {};
  const ViewKey key = waiting_keys.front();
  waiting_keys.pop_front();
  return lines_for_key(key);
}

// The picture centred in the window at the largest whole factor that fits,
// black around it.
void WindowPresenter::redraw() {
  SDL_Surface* target = window ? sdl->GetWindowSurface(window) : nullptr;
  if (!target || picture.empty()) return;
  const int factor = whole_scale(target->w, target->h);
  const int w = picture_width * factor, h = picture_height * factor;
  SDL_Surface* scaled = sdl->CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
  if (!scaled) return;
  SDL_Color colours[16];
  for (int i = 0; i < 16; ++i) {
    colours[i] = {palette_rgb[i][0], palette_rgb[i][1], palette_rgb[i][2], 255};
  }
  sdl->SetPaletteColors(scaled->format->palette, colours, 0, 16);
  // The key list over the picture: white text on black rows.
  Display shown;
  shown.pixels = picture;
  if (showing_help) {
    shown.graphics = true;
    int rows = 0;
    for (const char* c = key_help_text(KeyPlace::window).c_str(); *c; ++c) rows += *c == '\n';
    std::fill(shown.pixels.begin(), shown.pixels.begin() + rows * 16 * picture_width, std::uint8_t{0});
    display_text(shown, key_help_text(KeyPlace::window));
  }
  // Each picture row widened once, its pixels repeated factor times, then
  // copied to the factor rows it covers.
  auto* rows = static_cast<std::uint8_t*>(scaled->pixels);
  for (int y = 0; y < picture_height; ++y) {
    std::uint8_t* first = rows + static_cast<std::ptrdiff_t>(y * factor) * scaled->pitch;
    const std::uint8_t* source = &shown.pixels[static_cast<std::size_t>(y) * picture_width];
    for (int x = 0; x < picture_width; ++x) std::memset(first + x * factor, source[x], static_cast<std::size_t>(factor));
    for (int copy = 1; copy < factor; ++copy) {
      std::memcpy(first + static_cast<std::ptrdiff_t>(copy) * scaled->pitch, first, static_cast<std::size_t>(w));
    }
  }
  sdl->FillRect(target, nullptr, sdl->MapRGB(target->format, 0, 0, 0));
  SDL_Rect place{(target->w - w) / 2, (target->h - h) / 2, w, h};
  sdl->UpperBlit(scaled, nullptr, target, &place);
  sdl->FreeSurface(scaled);
  sdl->UpdateWindowSurface(window);
  shown_scale = factor;
}
