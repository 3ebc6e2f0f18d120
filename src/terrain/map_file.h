// Map data file: the 212-byte header and the grid records behind it. Reads
// the header values, the grid size and the map-area bounds into MapHeader
// (terrain/map_header.h); stores the posts through the terrain grid.
#pragma once
#include <cstdio>
#include <string>

#include "base/text_sink.h"
#include "terrain/map_header.h"

struct FarArena;
struct LargeMap;
struct TerrainGrid;

// Reads the open map data file into the header and the grid. Prints the
// grid size and the reading line (with the name as typed); raises a fatal
// error (codes 2, 3, 4, 6) on a grid it cannot hold.
void load_map_file(MapHeader& m, FarArena& arena, TerrainGrid& grid, std::FILE* f, const std::string& name,
                   TextSink& text);
