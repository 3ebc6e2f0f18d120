// The PostScript number texts of the page mapping, formatted once per screen
// coordinate on first use and copied afterwards.
#include "output/ps_number.h"

#include <cstdio>
#include <cstring>

namespace {
std::size_t format(double scale, double offset, i16 value, char* out) {
  const double page = value * scale + offset;
  const int n = std::snprintf(out, ps_number_room, "%.2f", page);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}
}  // namespace

std::size_t ps_number_first(PsNumbers& numbers, double scale, double offset, i16 value, char* out) {
  if (ps_mapping_bits(scale) != numbers.scale_bits || ps_mapping_bits(offset) != numbers.offset_bits) {
    for (auto& block : numbers.blocks) block.reset();
    numbers.scale_bits = ps_mapping_bits(scale);
    numbers.offset_bits = ps_mapping_bits(offset);
  }
  const unsigned index = static_cast<unsigned>(value + 32768);
  auto& block = numbers.blocks[index >> 8];
  if (!block) block = std::make_unique<PsNumberBlock>();
  const std::size_t n = format(scale, offset, value, out);
  // A text too long for a cell (a mapping far beyond the page) is
  // formatted afresh every time.
  if (n == 0 || n > ps_number_cell) return n;
  block->length[index & 255u] = static_cast<std::uint8_t>(n);
  std::memcpy(block->text[index & 255u], out, n);
  return n;
}
