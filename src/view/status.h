// Status display: brings the view up to date and prints where it stands,
// then the prompt for the next command.
#pragma once
#include "base/text_sink.h"

struct FarArena;
struct GridTransform;
struct MapHeader;
struct ViewGeometry;

// Confines the target, interpolates the ground under it from the grid,
// refreshes the eye height in feet, and prints the seven lines of the
// status block.
void show_status(TextSink& text, ViewGeometry& v, const GridTransform& t, const MapHeader& m,
                 const FarArena& arena);
