// Page coordinates as PostScript text. A page number always comes from a
// 16-bit screen coordinate through the page mapping, so there are at most
// 65,536 different texts: each is formatted with "%.2f" the first time it is
// needed and copied from then on. Owns PsNumbers; used by the plot device.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "session/numeric.h"

// Room for the "%.2f" text of any double: up to 309 digits before the point,
// a sign, the point and two decimals.
constexpr std::size_t ps_number_room = 320;

// Texts of 256 consecutive screen coordinates, each in a 16-byte cell so
// that it is copied as one piece.
constexpr std::size_t ps_number_cell = 16;
struct PsNumberBlock {
  std::uint8_t length[256] = {};     // 0: not formatted yet
  char text[256][ps_number_cell];    // the text, without terminator
};

struct PsNumbers {
  std::uint64_t scale_bits = 0;   // bit pattern of the mapping the texts were made for
  std::uint64_t offset_bits = 0;
  std::array<std::unique_ptr<PsNumberBlock>, 256> blocks;  // by high byte of the coordinate + 32768; made on first use
};

// Writes the "%.2f" text of value * scale + offset (computed in double
// precision, exactly as written) at out, without terminator, and returns its
// length; out must hold ps_number_room bytes. A different mapping than the
// one of the kept texts drops them first.
std::size_t ps_number(PsNumbers& numbers, double scale, double offset, i16 value, char* out);
