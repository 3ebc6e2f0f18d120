// View movement: move the viewpoint or the target along and across the line
// of sight, raise or lower the viewpoint, turn one point about the other by
// the rotation step, and scale the viewing distance. They work in the grid
// plane and derive longitude and latitude afterwards. The interpreter reads
// the typed letters and numbers and says what a refused command prints.
#pragma once

struct GridTransform;
struct ViewGeometry;

// The two points of the view a command moves.
enum class ViewPoint { target, viewpoint };

// Ways to move: along the line of sight, across it, and (the viewpoint only)
// up and down.
enum class Move { forward, back, right, left, up, down };

// Moves the point by the distance in feet. Up and down change the eye height
// alone (the height in feet follows at the status display) and never fail.
// The other ways fail, with nothing moved, when the line of sight has no
// direction (viewpoint and target at the same x and y): dividing by its zero
// length would put NaN into the view.
bool move_point(ViewGeometry& v, const GridTransform& t, ViewPoint which, Move way, double feet);

// Carries the point about the other one by the 10-degree rotation step,
// clockwise seen from above when clockwise is true.
void turn_point(ViewGeometry& v, const GridTransform& t, ViewPoint which, bool clockwise);

// Multiplies the viewpoint's offset from the target by factor, about the
// ground point under the target as of the last status display. Fails, with
// nothing changed, outside 0.1..10.0.
bool scale_distance(ViewGeometry& v, const GridTransform& t, double factor);
