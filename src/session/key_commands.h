// Keys and mouse moves of the window, the terminal picture and the browser
// page, as the lines a user could have typed for them. Each front end turns
// its own events into a ViewKey (session/view_key.h) and hands the lines, one
// at a time, to the session; none of them knows a command.
#pragma once
#include <string>
#include <vector>

#include "session/render_mode.h"
#include "session/view_key.h"
#include "terrain/map_file.h"
#include "view/view_geometry.h"

// Feet of one move: a tenth of the distance to the target, at least 30, so
// that a few presses cross the map at any distance.
long move_step_feet(const ViewGeometry& v);

// The keys that move the eye keep its distance from the target within
// these bounds, so that no key leads to a view the keys cannot leave: on
// the target the distance can no longer be scaled and the line of sight
// has no direction; far off the view leaves the globe. Between them closer
// and farther each undo the other. Forward (and the target back) also stop
// short along the ground, never passing the target.
constexpr double nearest_key_feet = 30;
// Ten times the diagonal of the map's area, in feet.
double farthest_key_feet(const ViewGeometry& v, const MapHeader& m);

// The lines for a key, in the order they are to be fed: the command, then
// the last drawing command again ("f" after a wire frame, "map" after the
// visibility map, else "v") so that the picture shows the result. A key that would
// change nothing (finer at skip 0), or bring the eye closer than
// nearest_key_feet (forward and target back: along the ground) or farther
// than farthest_key_feet, gives no lines; beyond a bound, where a typed
// "md" may put it, a key that brings it nearer the bound is given.
std::vector<std::string> key_lines(ViewKey key, const ViewGeometry& v, const MapHeader& m, RenderMode render_mode);

// Where the view stands, for a window's title: viewpoint and target
// longitude, latitude and height, distance and skip, rounded as the status
// display rounds them.
std::string view_title(const ViewGeometry& v, const MapHeader& m);
