// Status display: brings the view up to date and prints where it stands,
// then the prompt for the next command.
#pragma once
#include "base/numeric.h"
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

// A value as the status display prints it: rounded to single precision.
inline double status_value(double value) { return static_cast<double>(to_float(value)); }

// The distance from the viewpoint to the target in whole feet, as the status
// display shows it; beyond the range of a 32-bit count of feet the nearest
// value.
i32 target_distance_feet(const ViewGeometry& v);
