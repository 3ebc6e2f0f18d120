// View placement: put the target or the viewpoint at a longitude or
// latitude, set the eye height in feet, and set the skip value. Nothing is
// tested against the map here: the next status display pulls the target
// back into the target box.
#pragma once
#include "base/numeric.h"
#include "view/movement.h"

struct GridTransform;
struct ViewGeometry;

enum class Coordinate { latitude, longitude };

// Replaces one coordinate of the point (degrees relative to the map's
// origins) and derives its grid position again from the pair. False, with
// the point as it was, when a large map's series cannot place the pair (not
// on the map's side of the globe, terrain/utm.h); a map data file's
// coefficients place any pair.
bool place_point(ViewGeometry& v, const GridTransform& t, ViewPoint which, Coordinate c, double relative_degrees);

// The eye height in feet, kept as given; view_z follows from it.
void set_eye_height(ViewGeometry& v, double feet);

// The skip value, held to 0..max_skip, and the stride skip + 1.
void set_skip(ViewGeometry& v, i16 skip);
