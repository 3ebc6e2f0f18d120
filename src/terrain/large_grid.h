// A large map as the viewer's grid: the map header that the view, the
// drawings and the commands read, filled from a large map's own header.
// The posts stay in the mapping (grid_get reads them there); the
// longitude/latitude conversions are the series of terrain/utm.h.
#pragma once
#include <string>

#include "base/text_sink.h"
#include "terrain/large_map.h"
#include "terrain/map_file.h"

// Fills m for the open large map, which must outlive it: the grid's place
// in the zone's metres (x_origin and y_origin at the first post, so that
// internal units start at 0 there), its size and spacing, and the seeds of
// the first view in the relative degrees a map data file's header gives
// (longitude west-positive, both origins 0). Prints the grid size and the
// reading line, as loading a map data file does.
void load_large_map(MapHeader& m, const LargeMap& large, const std::string& name, TextSink& text);
