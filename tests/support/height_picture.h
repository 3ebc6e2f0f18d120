// Height fields for the terrain tests: drawn as text (one string a row, the
// northern row first as on a map, heights in metres separated by blanks),
// from a formula over (column, row), and three kinds of ground the
// visibility tests look across, at any size.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "terrain/height_field.h"

HeightField height_picture(const std::vector<std::string>& rows_from_north);
HeightField height_formula(int nx, int ny, const std::function<int(int column, int row)>& height);

// Rolling hills on a slope, each post raised or lowered by up to 40 m at
// random.
HeightField rough_ground(int nx, int ny, unsigned seed);
// Long ridges running across the map at a slant, rippled along the rows.
HeightField ridged_ground(int nx, int ny);
// Low rubble crossed by 60 m walls every 23 columns and every 31 rows.
HeightField walled_ground(int nx, int ny);
