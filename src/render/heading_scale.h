// Heading scale: the compass line both renderers print after a drawing, 80
// columns with a label wherever the heading passes a multiple of 10 degrees.
#pragma once
#include "base/numeric.h"
#include "base/text_sink.h"

struct ViewBasis;
struct ViewGeometry;

// Heading of the horizontal direction (x east, y north; finite, not both 0)
// in tens of degrees clockwise from north, 0..36, by the arc-tangent
// approximation r / (1 + 0.28 r^2).
i16 compass_heading(double x, double y);

// Prints the scale with no newline. Reads view_x, view_y, target_x,
// target_y and the basis' right vector. When the horizontal line of sight
// has no direction or is not finite (or the basis has none) the line is 80
// blanks.
void print_heading_scale(TextSink& text, const ViewGeometry& v, const ViewBasis& basis, float field_half_width);
