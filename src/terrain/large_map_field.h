// A large map's posts as a height field, for the whole-map algorithms
// (summits, visibility). Owns the copy only; the mapping is large_map's.
#pragma once

#include "terrain/height_field.h"
#include "terrain/large_map.h"

// Copies every post of the open map into f, row after row from the south,
// with the map's post spacing, and finds their range. Reads the whole file.
void fill_height_field_from_large_map(HeightField& f, const LargeMap& map);
