// GPX tracks, routes and waypoints: read with expat, the tracks and routes
// written as a trail data file for one map, in millionths of a degree
// relative to the map's origins with longitude positive westward. Points
// that are no place on the earth, or stand outside a track's segment or a
// route, are left out and said so, by file and line.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "terrain/map_file.h"

struct GpxTrail {
  std::string name;  // the track's or route's name, "" when it has none
  int colour = 0;    // palette index
  std::vector<std::pair<double, double>> points;  // (lon east positive, lat), degrees
};

// Palette entries that both the screen and the PostScript page show,
// handed out in turn, one per track or route.
constexpr int trail_colours[] = {9, 10, 12, 14, 15};

struct GpxWaypoint {
  std::string name;  // as in the file, "" when it has none
  double lon = 0, lat = 0;  // degrees, east and north positive
};

struct GpxContent {
  std::vector<GpxTrail> trails;
  std::vector<GpxWaypoint> waypoints;
  std::vector<std::string> rejected;  // "FILE:LINE: why", one per point left out
};

// Appends one trail per track segment and one per route of the GPX file,
// tracks first, then routes, and the waypoints; next_colour counts the
// tracks and routes so far. A point whose latitude or longitude is missing,
// not a number, not finite or beyond the earth's range is left out with a
// line in rejected, and so is a trkpt that is not a child of a trkseg of a
// top-level trk, or an rtept not a child of a top-level rte. Returns false
// with a message for a file that is not a readable GPX file (not a regular
// file, not XML, not GPX).
bool read_gpx(const std::string& path, int& next_colour, GpxContent& content,
              std::string& error);

// A trail's point in the trail data file: millionths of a degree relative
// to the map's origins, longitude westward. A longitude of exactly 2, the
// end-of-trail number, becomes 3.
std::pair<long long, long long> trail_point(const MapHeader& map, double lon, double lat);

// The whole trail data file: a comment naming each trail ("; name: NAME",
// which the viewer shows with the trail's profile), the trails, the end
// number.
std::string trail_file_text(const MapHeader& map, const std::vector<GpxTrail>& trails);
