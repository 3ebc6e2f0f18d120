// PNG output of the picture: read back with libpng, every pixel carries its
// palette colour; failures are reported, not hidden.
#include "support/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "support/session_runner.h"

TEST(PngWriter, WritesThePictureInPaletteColours) {
  Display d;
  display_graphics_mode(d);
  // Sixteen strips of 40 columns fill the 640, each crossed by a diagonal in its own colour, so
  // every palette entry is compared.
  for (int colour = 0; colour < 16; ++colour) {
    display_colour(d, colour);
    display_move(d, colour * 40, 0);
    display_line(d, colour * 40 + 39, 479);
  }
  ScratchFolder folder;
  ASSERT_TRUE(write_png(d, folder.file("picture.png")));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, folder.file("picture.png").c_str()));
  ASSERT_EQ(image.width, 640u);
  ASSERT_EQ(image.height, 480u);
  // Set after the header is read, because that call fills in the file's own format, and before
  // PNG_IMAGE_SIZE, which depends on it. libpng then converts to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  // Mismatches are summed, so a bad picture gives one failure instead of up to 307,200.
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 3];
      const std::uint8_t* want = palette_rgb[display_pixel(d, x, y)];
      wrong += p[0] != want[0] || p[1] != want[1] || p[2] != want[2];
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PngWriter, ReportsWhatItCannotWrite) {
  Display text_mode;  // no picture yet
  ScratchFolder folder;
  // Without a picture the writer must refuse before it creates the file.
  EXPECT_FALSE(write_png(text_mode, folder.file("none.png")));
  EXPECT_FALSE(folder.exists("none.png"));
  Display d;
  display_graphics_mode(d);
  EXPECT_FALSE(write_png(d, folder.file("no-such-folder/picture.png")));
}
