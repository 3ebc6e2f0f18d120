// Height field: the map's elevations as one plain array, for the algorithms
// that walk the whole terrain (summits, lines of sight, visibility). Owns
// HeightField and the bilinear surface between its posts; the posts
// themselves come from the terrain grid, copied once by fill_height_field.
#pragma once
#include <algorithm>
#include <vector>

#include "base/numeric.h"

struct FarArena;
struct MapHeader;

struct HeightField {
  int nx = 0;                 // posts west to east (grid columns); 0 until filled
  int ny = 0;                 // posts south to north (grid rows); 0 until filled
  double post_spacing = 30;   // metres between neighbouring posts
  std::vector<i16> heights;   // metres; heights[row * nx + column], row 0 at the south
  int lowest = 0;             // lowest post, metres; 0 while empty
  int highest = 0;            // highest post, metres; 0 while empty
};

// Copies the loaded grid's posts into f and finds their range.
void fill_height_field(HeightField& f, const MapHeader& map, const FarArena& arena);

// A field of nx x ny posts from heights given row after row from the south
// (tests and benchmarks build their terrain this way).
HeightField make_height_field(int nx, int ny, std::vector<i16> heights);

inline int post_index(const HeightField& f, int column, int row) { return row * f.nx + column; }

inline int post_height(const HeightField& f, int column, int row) {
  return f.heights[static_cast<std::size_t>(post_index(f, column, row))];
}

// True when (column, row), in posts, lies on the map: within the square
// between the first and the last post of each axis, edges included.
inline bool on_map(const HeightField& f, double column, double row) {
  return column >= 0 && row >= 0 && column <= f.nx - 1 && row <= f.ny - 1;
}

// a + w (b - a): with integer a and b and 0 <= w <= 1 the result stays
// between a and b, so the surface never rises above its highest corner by
// more than the rounding of the second blend.
inline double blend(double a, double b, double w) { return a + w * (b - a); }

// The terrain surface at (column, row), in metres: bilinear between the
// four posts around it. The caller keeps the point on the map.
inline double surface_height(const HeightField& f, double column, double row) {
  // The last column and row belong to the cell before them, at weight 1.
  const int i = std::min(static_cast<int>(column), std::max(f.nx - 2, 0));
  const int j = std::min(static_cast<int>(row), std::max(f.ny - 2, 0));
  const int i1 = std::min(i + 1, f.nx - 1), j1 = std::min(j + 1, f.ny - 1);
  const double wx = column - i, wy = row - j;
  const double south = blend(post_height(f, i, j), post_height(f, i1, j), wx);
  const double north = blend(post_height(f, i, j1), post_height(f, i1, j1), wx);
  return blend(south, north, wy);
}
