// The named-points file: the GPX waypoints that lie on the map, for the
// viewer's labels. A text file, one point a line,
// NAME<TAB>LONGITUDE<TAB>LATITUDE, degrees with six decimals, longitude
// positive west as the viewer takes it; lines starting with '#' are comments.
#pragma once
#include <string>
#include <vector>

#include "gpx/gpx_trails.h"
#include "terrain/map_file.h"

// The comment that opens every named-points file this converter writes.
extern const char* const named_points_heading;

// The waypoints with a name, on the map as the viewer tests trail points,
// each named as the viewer will read it back: tabs, newlines and other
// control characters become blanks, and blanks at either end are dropped.
// A name left blank, or beginning with '#' (a comment), is left out with a
// line in rejected.
std::vector<GpxWaypoint> named_points_on_map(const MapHeader& map,
                                             const std::vector<GpxWaypoint>& waypoints,
                                             std::vector<std::string>& rejected);

// The whole file: the heading, then the points.
std::string named_points_text(const std::vector<GpxWaypoint>& points);

// The default named-points file beside a trail file: its name with the
// extension replaced by ".points" (or ".points" added).
std::string points_path_for(const std::string& trail_path);

// A file that begins with named_points_heading.
bool is_named_points_file(const std::string& path);
