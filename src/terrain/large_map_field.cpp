// A large map's posts as a height field: the file holds them column after
// column, the field row after row, so they are turned in square blocks that
// stay in the cache on both sides.
#include "terrain/large_map_field.h"

#include <algorithm>

namespace {
constexpr int block_posts = 64;  // a side of the blocks turned at a time
}  // namespace

void fill_height_field_from_large_map(HeightField& f, const LargeMap& map) {
  const int columns = map.header.columns, rows = map.header.rows;
  std::vector<i16> heights(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  for (int column0 = 0; column0 < columns; column0 += block_posts) {
    for (int row0 = 0; row0 < rows; row0 += block_posts) {
      const int column1 = std::min(column0 + block_posts, columns), row1 = std::min(row0 + block_posts, rows);
      for (int column = column0; column < column1; ++column) {
        for (int row = row0; row < row1; ++row) {
          heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)] =
              large_map_post(map, column, row);
        }
      }
    }
  }
  f = make_height_field(columns, rows, std::move(heights));
  f.post_spacing = map.header.spacing_m;
}
