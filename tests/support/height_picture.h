// Height fields for the terrain tests: drawn as text (one string a row, the
// northern row first as on a map, heights in metres separated by blanks),
// or from a formula over (column, row).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "terrain/height_field.h"

HeightField height_picture(const std::vector<std::string>& rows_from_north);
HeightField height_formula(int nx, int ny, const std::function<int(int column, int row)>& height);
