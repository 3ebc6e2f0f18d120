// Sixel images read back from terminal output, so tests can compare what a
// sixel terminal would show with the picture: the first sixel image in a
// text, decoded into RGB pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "output/display.h"

struct SixelImage {
  int width = 0, height = 0;       // pixels, from the raster attributes or the data
  std::vector<std::uint8_t> rgb;   // width * height RGB triples, row after row; unpainted pixels black
  std::string error;               // why nothing was decoded; empty on success
};

// Decodes the first sixel image (ESC P ... q ... ESC \) in the text.
SixelImage decode_first_sixel(const std::string& text);

// Pixels of a picture-sized image whose colour is nearer another palette
// colour than the picture's own at that pixel (an image encoder may shift a
// colour by a few values, never to another palette colour); -1 when the
// sizes differ.
long palette_mismatches(const SixelImage& image, const Display& picture);
