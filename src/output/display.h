// The graphics display the renderers draw on: an in-memory 640 x 480 picture
// of palette indices with a graphics mode, a text mode, a current position, a
// current colour and straight lines. Nothing else crosses this layer; a
// Presenter (window or terminal) shows the picture to a person.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen.h"

constexpr int picture_width = screen_width;
constexpr int picture_height = screen_height;

struct Display;

// Shows the picture somewhere a person can see it. Optional: without one the
// picture lives only in memory.
struct Presenter {
  virtual ~Presenter() = default;
  virtual void show(const Display& display) = 0;  // a drawing has finished
  virtual void text_mode() = 0;                   // the display went back to text
};

struct Display {
  bool graphics = false;              // false: 80 x 25 text mode (the start)
  std::vector<std::uint8_t> pixels;   // picture_width * picture_height indices 0..15, row after row
  int current_x = 0, current_y = 0;   // current position, pixels
  std::uint8_t colour = 15;           // current colour, palette index
  int text_column = 0, text_row = 0;  // text cursor, 8 x 16 character cells
  bool capture_text = false;          // console text also lands in the picture (during a screen drawing)
  std::string text;                   // the text drawn into the picture since the mode switch, as written
  Presenter* presenter = nullptr;     // who shows the picture; none by default
};

// The standard 16-colour palette, RGB.
extern const std::uint8_t palette_rgb[16][3];

// Selecting the graphics mode clears the picture and homes the text cursor.
void display_graphics_mode(Display& d);
// Back to text mode: the presenter closes its picture.
void display_text_mode(Display& d);
void display_move(Display& d, int x, int y);
// A line from the current position to (x, y) in the current colour; pixels
// off the raster are ignored. (x, y) becomes the current position.
void display_line(Display& d, int x, int y);
void display_colour(Display& d, int colour);
// Palette index at (x, y); the picture's row-major layout.
inline std::uint8_t display_pixel(const Display& d, int x, int y) {
  return d.pixels[static_cast<std::size_t>(y) * picture_width + static_cast<std::size_t>(x)];
}
