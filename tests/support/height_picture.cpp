/*
 * Builds height fields from text or from a formula: both ways fill one list row by row, row 0
 * first, and hand it to make_height_field. The three kinds of ground are formulas run through
 * height_formula.
 */
#include "support/height_picture.h"

#include <cassert>
#include <cmath>
#include <random>
#include <sstream>

HeightField height_picture(const std::vector<std::string>& rows_from_north) {
  std::vector<std::vector<i16>> rows;
  // Walked backwards because the text starts in the north while row 0 is the southern edge: of
  // three strings, the last becomes row 0.
  for (auto row = rows_from_north.rbegin(); row != rows_from_north.rend(); ++row) {
    std::istringstream in(*row);
    rows.emplace_back();
    for (int h; in >> h;) rows.back().push_back(static_cast<i16>(h));
    assert(rows.back().size() == rows.front().size());
  }
  std::vector<i16> heights;
  for (const auto& row : rows) heights.insert(heights.end(), row.begin(), row.end());
  const int ny = static_cast<int>(rows.size());
  // With no rows there is no rows[0] to measure, so the width is then 0.
  return make_height_field(ny ? static_cast<int>(rows[0].size()) : 0, ny, heights);
}

HeightField height_formula(int nx, int ny, const std::function<int(int column, int row)>& height) {
  std::vector<i16> heights;
  for (int row = 0; row < ny; ++row) {
    for (int column = 0; column < nx; ++column) heights.push_back(static_cast<i16>(height(column, row)));
  }
  return make_height_field(nx, ny, heights);
}

HeightField rough_ground(int nx, int ny, unsigned seed) {
  // One draw a post, in height_formula's order, so the same seed and size repeat the ground.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-40, 40);
  return height_formula(nx, ny, [&](int c, int r) {
    return static_cast<int>(300 + 150 * std::sin(c / 9.0) * std::cos(r / 13.0) + 2.5 * (c - r)) + noise(random);
  });
}

HeightField ridged_ground(int nx, int ny) {
  return height_formula(nx, ny, [](int c, int r) {
    const double ridge = std::fabs(std::sin((c + 0.6 * r) / 17.0));
    return static_cast<int>(200 + 700 * ridge * ridge + 40 * std::sin(r / 3.0));
  });
}

HeightField walled_ground(int nx, int ny) {
  // The rubble stays within 0 to 16 m; column 0 and row 0 are walls too.
  return height_formula(nx, ny, [](int c, int r) { return c % 23 == 0 || r % 31 == 0 ? 60 : (c * r) % 17; });
}
