// Page coordinates as PostScript text. A page number always comes from a
// 16-bit screen coordinate through the page mapping, so there are at most
// 65,536 different texts: each is formatted with "%.2f" the first time it is
// needed and copied from then on. Owns PsNumbers; used by the plot device.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/numeric.h"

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

// The bit pattern of a mapping value. Compared as bits: a mapping that
// differs only in the sign of a zero can still give other texts.
inline std::uint64_t ps_mapping_bits(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Formats a text not kept yet (or kept for another mapping, which drops
// all kept texts first) into out and keeps it.
std::size_t ps_number_first(PsNumbers& numbers, double scale, double offset, i16 value, char* out);

// Writes the "%.2f" text of value * scale + offset (computed in double
// precision, exactly as written) at out, without terminator, and returns its
// length; out must hold ps_number_room bytes.
inline std::size_t ps_number(PsNumbers& numbers, double scale, double offset, i16 value, char* out) {
  const unsigned index = static_cast<unsigned>(value + 32768);
  const PsNumberBlock* block = numbers.blocks[index >> 8].get();
  if (block && block->length[index & 255u] != 0 && ps_mapping_bits(scale) == numbers.scale_bits &&
      ps_mapping_bits(offset) == numbers.offset_bits) {
    // The whole cell: out has room, and only the first bytes count.
    std::memcpy(out, block->text[index & 255u], ps_number_cell);
    return block->length[index & 255u];
  }
  return ps_number_first(numbers, scale, offset, value, out);
}
