// Named points: choosing the waypoints, the file's text and its name.
#include "gpx/named_points.h"

#include <cstdio>

#include "common/safe_output.h"
#include "gpx/trail_fit.h"

const char* const named_points_heading =
    "# named points: name, longitude (west positive), latitude in degrees, tab-separated\n";

namespace {
// Control characters (a tab would end the name, a newline the line) as
// blanks.
std::string blanked(std::string name) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return name;
}

// Without the blanks at either end, which the viewer trims.
std::string trimmed(const std::string& name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return name.substr(first, name.find_last_not_of(' ') + 1 - first);
}
}  // namespace

std::vector<GpxWaypoint> named_points_on_map(const MapHeader& map,
                                             const std::vector<GpxWaypoint>& waypoints,
                                             std::vector<std::string>& rejected) {
  std::vector<GpxWaypoint> points;
  for (GpxWaypoint w : waypoints) {
    if (w.name.empty() || !on_map(map, w.lon, w.lat)) continue;
    const std::string shown = blanked(w.name);
    w.name = trimmed(shown);
    // The viewer would take the line for a bad line or a comment.
    if (w.name.empty()) {
      rejected.push_back("waypoint '" + shown + "' left out: its name is blank");
      continue;
    }
    if (w.name[0] == '#') {
      rejected.push_back("waypoint '" + shown + "' left out: a name may not begin with '#'");
      continue;
    }
    points.push_back(w);
  }
  return points;
}

std::string named_points_text(const std::vector<GpxWaypoint>& points) {
  std::string out = named_points_heading;
  for (const GpxWaypoint& w : points) {
    char place[64];
    std::snprintf(place, sizeof place, "\t%.6f\t%.6f\n", -w.lon + 0.0, w.lat);
    out += w.name + place;
  }
  return out;
}

std::string points_path_for(const std::string& trail_path) {
  const std::size_t slash = trail_path.rfind('/');
  const std::size_t dot = trail_path.rfind('.');
  const bool has_extension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (has_extension ? trail_path.substr(0, dot) : trail_path) + ".points";
}

bool is_named_points_file(const std::string& path) {
  return file_starts_with(path, named_points_heading);
}
