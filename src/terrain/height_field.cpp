// Height field: the copy of the terrain grid into one row-major array.
#include "terrain/height_field.h"

#include <cassert>

#include "terrain/map_file.h"
#include "terrain/terrain_grid.h"

namespace {
void find_range(HeightField& f) {
  // An empty array has no element to dereference, so the range then keeps its defaults of 0.
  if (f.heights.empty()) return;
  const auto [low, high] = std::minmax_element(f.heights.begin(), f.heights.end());
  f.lowest = *low;
  f.highest = *high;
}
}  // namespace

void fill_height_field(HeightField& f, const MapHeader& map, const FarArena& arena) {
  // Starting from a fresh field leaves f empty, not holding an earlier map's posts, when the map
  // has none.
  f = HeightField{};
  if (map.nx <= 0 || map.ny <= 0) return;
  f.nx = map.nx;
  f.ny = map.ny;
  f.post_spacing = map.post_spacing_m;
  f.heights.resize(static_cast<std::size_t>(f.nx) * static_cast<std::size_t>(f.ny));
  for (int row = 0; row < f.ny; ++row) {
    for (int column = 0; column < f.nx; ++column) {
      // With nx = 3, the post at column 2, row 1 lands at index 1 * 3 + 2 = 5.
      f.heights[static_cast<std::size_t>(post_index(f, column, row))] =
          grid_get(arena, map, static_cast<i16>(column), static_cast<i16>(row));
    }
  }
  find_range(f);
}

// The spacing stays at its default of 30 m, as no argument sets it.
HeightField make_height_field(int nx, int ny, std::vector<i16> heights) {
  assert(nx >= 0 && ny >= 0 && heights.size() == static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  HeightField f;
  f.nx = nx;
  f.ny = ny;
  f.heights = std::move(heights);
  find_range(f);
  return f;
}
