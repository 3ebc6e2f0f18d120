// PNG output of the picture through libpng: an 8-bit indexed image of
// 640 x 480 whose palette is the 16-colour palette of the display.
#include "support/png_writer.h"

#include <png.h>

#include <cstdio>

#include "base/file.h"

bool write_png(const Display& d, const std::string& path) {
  if (d.pixels.size() != static_cast<std::size_t>(picture_width) * picture_height) return false;
  File out(std::fopen(path.c_str(), "wb"));
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports a failed write by jumping back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, out.get());
  png_set_IHDR(png, info, picture_width, picture_height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = {palette_rgb[i][0], palette_rgb[i][1], palette_rgb[i][2]};
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  for (int y = 0; y < picture_height; ++y) {
    png_write_row(png, &d.pixels[static_cast<std::size_t>(y) * picture_width]);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out.release()) == 0;
}
