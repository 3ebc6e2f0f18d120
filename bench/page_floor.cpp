// The least a whole-grid page of a perspective view must cost, for bench/page:
// read the map with the viewer's own loader, project every post once in
// floats (a plain pinhole projection, no hidden lines), and write that many
// bytes of page text made from the projected points, in large blocks.
//   ridgeview_page_floor MAP BYTES > PAGE
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text_sink.h"
#include "terrain/map_file.h"
#include "terrain/terrain_grid.h"

namespace {
struct Quiet : TextSink {
  void write(std::string_view) override {}
};

// "123.45 " for a value held in hundredths: digits written backwards.
char* put_number(char* out, long hundredths) {
  if (hundredths < 0) *out++ = '-', hundredths = -hundredths;
  char digits[24];
  int n = 0;
  do digits[n++] = static_cast<char>('0' + hundredths % 10), hundredths /= 10;
  while (hundredths > 0 || n < 3);
  while (n > 2) *out++ = digits[--n];
  *out++ = '.';
  *out++ = digits[1];
  *out++ = digits[0];
  *out++ = ' ';
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ridgeview_page_floor MAP BYTES > PAGE\n");
    return 2;
  }
  const long bytes = std::atol(argv[2]);
  std::FILE* f = std::fopen(argv[1], "rb");
  if (!f) return 1;
  MapHeader m;
  FarArena arena;
  TerrainGrid grid;
  Quiet quiet;
  init_arena(arena);
  load_map_file(m, arena, grid, f, argv[1], quiet);
  std::fclose(f);

  // The eye south of the grid, looking north and a little down.
  const float ex = static_cast<float>(1.5 * m.nx), ey = static_cast<float>(-0.5 * m.ny), ez = 300.0f;
  const float pitch = 0.2f, c = std::cos(pitch), s = std::sin(pitch);
  std::vector<float> sx, sy;
  sx.reserve(static_cast<std::size_t>(m.nx) * static_cast<std::size_t>(m.ny));
  sy.reserve(sx.capacity());
  for (int i = 0; i < m.nx; ++i) {
    for (int k = 0; k < m.ny; ++k) {
      const float dx = 3.0f * static_cast<float>(i) - ex, dy = 3.0f * static_cast<float>(k) - ey;
      const float dz = static_cast<float>(grid_get(arena, m, static_cast<i16>(i), static_cast<i16>(k))) / 10.0f - ez;
      const float depth = dy * c - dz * s, up = dz * c + dy * s;
      sx.push_back(320.0f + 500.0f * dx / depth);
      sy.push_back(240.0f - 500.0f * up / depth);
    }
  }

  // Page text from the points, in blocks of 64 KiB, until BYTES are out.
  std::vector<char> block(65536 + 64);
  long written = 0;
  std::size_t p = 0;
  while (written < bytes) {
    char* out = block.data();
    char* const end = out + 65536;
    while (out < end) {
      out = put_number(out, std::lround(sy[p] * 100.0f));
      out = put_number(out, std::lround(sx[p] * 100.0f));
      *out++ = 'l', *out++ = '\n';
      p = (p + 1) % sx.size();
    }
    const long n = std::min<long>(out - block.data(), bytes - written);
    if (std::fwrite(block.data(), 1, static_cast<std::size_t>(n), stdout) != static_cast<std::size_t>(n)) return 1;
    written += n;
  }
  return 0;
}
