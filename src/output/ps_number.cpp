// The PostScript number texts of the page mapping, formatted once per screen
// coordinate on first use and copied afterwards.
#include "output/ps_number.h"

#include <cstdio>
#include <cstring>

namespace {
std::uint64_t bits_of(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

std::size_t format(double scale, double offset, i16 value, char* out) {
  const double page = value * scale + offset;
  const int n = std::snprintf(out, ps_number_room, "%.2f", page);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}
}  // namespace

std::size_t ps_number(PsNumbers& numbers, double scale, double offset, i16 value, char* out) {
  // Compared by bit pattern: a mapping that differs only in the sign of a
  // zero can still give other texts.
  if (bits_of(scale) != numbers.scale_bits || bits_of(offset) != numbers.offset_bits) {
    for (auto& block : numbers.blocks) block.reset();
    numbers.scale_bits = bits_of(scale);
    numbers.offset_bits = bits_of(offset);
  }
  const unsigned index = static_cast<unsigned>(value + 32768);
  auto& block = numbers.blocks[index >> 8];
  if (!block) block = std::make_unique<PsNumberBlock>();
  const unsigned slot = index & 255u;
  const std::size_t n = block->length[slot];
  if (n != 0) {
    // The whole cell: out has room, and only the first n bytes count.
    std::memcpy(out, block->text[slot], ps_number_cell);
    return n;
  }
  const std::size_t formatted = format(scale, offset, value, out);
  // A text too long for a cell (a mapping far beyond the page) is
  // formatted afresh every time.
  if (formatted == 0 || formatted > ps_number_cell) return formatted;
  block->length[slot] = static_cast<std::uint8_t>(formatted);
  std::memcpy(block->text[slot], out, formatted);
  return formatted;
}
