// Trail data file: integers in text with comments, read once at start-up.
// Converts each trail point to the grid plane, keeps the points inside the
// map area with the ground height under them, and writes them to the trail
// store. Problems are reported on the console and switch trails off.
#pragma once
#include <cstdio>
#include <string>

#include "base/numeric.h"
#include "base/text_sink.h"

struct FarArena;
struct GridTransform;
struct MapHeader;
struct TerrainGrid;
struct TrailIndex;
struct TrailStore;

// Next number of the file: digits with an optional '-' anywhere before
// them; ';' comments out the rest of its line. The character after the
// digits is consumed with the number. At the end of the file prints
// "error3 trail file bad", sets trails_present to 0 and delivers 0.
// When trail_name is given, a comment "; name: TEXT" passed over on the way
// sets it to TEXT (blanks at its end dropped, control characters made
// blanks, cut at trail_name_limit bytes); other comments leave it alone.
i32 read_trail_number(std::FILE* f, i16& trails_present, TextSink& text, std::string* trail_name = nullptr);

// Reads the whole trail data file into the trail store behind the grid,
// converting with the transform and taking the ground from the grid.
// Called once after the view is derived, only when trails_present is 1;
// leaves trails_present at 0 when the file is bad or does not fit. When
// index is given, it gets an entry for every trail whose start is stored.
void read_trail_file(std::FILE* f, TrailStore& store, FarArena& arena, const TerrainGrid& grid,
                     const MapHeader& map, const GridTransform& transform, i16& trails_present, TextSink& text,
                     TrailIndex* index = nullptr);
