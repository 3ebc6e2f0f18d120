// GPX reading with expat and the trail data file text.
#include "gpx/gpx_trails.h"

#include <expat.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A track or a route as read, before the colours are handed out.
struct Feature {
  std::string name;
  std::vector<std::vector<std::pair<double, double>>> lines;  // segments; one for a route
};

struct GpxParse {
  std::string path;
  XML_Parser parser = nullptr;
  std::vector<std::string> open;  // local names of the open elements, the root first
  std::vector<Feature> tracks, routes;
  std::vector<GpxWaypoint> waypoints;
  // Depths count the open elements, the root gpx at 1; 0 = none open.
  Feature* feature = nullptr;    // the track or route being read
  std::size_t feature_depth = 0;  // its element's depth
  std::size_t line_depth = 0;     // depth of the trkseg or rte whose points go to feature->lines.back()
  GpxWaypoint waypoint;          // the waypoint being read
  bool waypoint_good = false;    // its place is good
  std::string text;              // character data of the open name element
  std::size_t name_depth = 0;    // depth of the name element being read
  bool is_gpx = false;           // the root element is gpx
  std::vector<std::string>* rejected = nullptr;
};

// "ns local" from the namespace-aware parser, or a bare name: the local name.
std::string local_name(const XML_Char* name) {
  const char* space = std::strrchr(name, ' ');
  return space ? space + 1 : name;
}

const char* attribute(const XML_Char** attributes, const char* wanted) {
  for (int a = 0; attributes[a]; a += 2)
    if (local_name(attributes[a]) == wanted) return attributes[a + 1];
  return nullptr;
}

// One coordinate: a whole number text, finite, within -limit..limit.
bool coordinate(const char* text, double limit, double& value) {
  if (!text) return false;
  char* end = nullptr;
  value = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  return *end == '\0' && std::isfinite(value) && std::fabs(value) <= limit;
}

void reject(GpxParse& p, const std::string& why) {
  p.rejected->push_back(p.path + ":" + std::to_string(XML_GetCurrentLineNumber(p.parser)) + ": " + why);
}

// An attribute's text as a message quotes it: control characters (a line
// end written as &#10;, say) become '?', so that the message stays one line.
std::string quoted(const char* text) {
  std::string shown = text;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return "'" + shown + "'";
}

// The point's place, or a line in rejected saying why it is left out.
bool read_place(GpxParse& p, const XML_Char** attributes, const char* what, double& lon,
                double& lat) {
  const char* lat_text = attribute(attributes, "lat");
  const char* lon_text = attribute(attributes, "lon");
  std::string why;
  if (!coordinate(lat_text, 90, lat))
    why = lat_text ? "latitude " + quoted(lat_text) + " is not a latitude (-90 to 90)"
                   : "it has no latitude";
  else if (!coordinate(lon_text, 180, lon))
    why = lon_text ? "longitude " + quoted(lon_text) + " is not a longitude (-180 to 180)"
                   : "it has no longitude";
  if (why.empty()) return true;
  reject(p, std::string(what) + " left out: " + why);
  return false;
}

bool parent_is(const GpxParse& p, const char* name) {
  return p.open.size() >= 2 && p.open[p.open.size() - 2] == name;
}

// A point is taken only as a child of the segment or route being read: a
// trkseg or rte anywhere else (inside extensions, say) opened no line.
bool in_open_line(const GpxParse& p, const char* parent) {
  return p.line_depth != 0 && p.open.size() == p.line_depth + 1 && parent_is(p, parent);
}

void XMLCALL on_start(void* data, const XML_Char* raw_name, const XML_Char** attributes) {
  GpxParse& p = *static_cast<GpxParse*>(data);
  const std::string name = local_name(raw_name);
  p.open.push_back(name);
  const std::size_t depth = p.open.size();
  if (depth == 1) {
    p.is_gpx = name == "gpx";
    if (!p.is_gpx) XML_StopParser(p.parser, XML_FALSE);
    return;
  }
  // Tracks, routes and waypoints are children of the root; segments are
  // children of the track being read.
  double lon, lat;
  if (name == "trk" && depth == 2) {
    p.tracks.emplace_back();
    p.feature = &p.tracks.back();
    p.feature_depth = depth;
  } else if (name == "rte" && depth == 2) {
    p.routes.emplace_back();
    p.feature = &p.routes.back();
    p.feature->lines.emplace_back();
    p.feature_depth = p.line_depth = depth;
  } else if (name == "trkseg" && p.feature_depth != 0 && depth == p.feature_depth + 1 &&
             parent_is(p, "trk")) {
    p.feature->lines.emplace_back();
    p.line_depth = depth;
  } else if (name == "trkpt") {
    if (!in_open_line(p, "trkseg"))
      reject(p, "track point left out: it is not in a track's segment");
    else if (read_place(p, attributes, "track point", lon, lat))
      p.feature->lines.back().emplace_back(lon, lat);
  } else if (name == "rtept") {
    if (!in_open_line(p, "rte"))
      reject(p, "route point left out: it is not in a route");
    else if (read_place(p, attributes, "route point", lon, lat))
      p.feature->lines.back().emplace_back(lon, lat);
  } else if (name == "wpt" && depth == 2) {
    p.waypoint = GpxWaypoint{};
    p.waypoint_good = read_place(p, attributes, "waypoint", p.waypoint.lon, p.waypoint.lat);
  } else if (name == "name" && p.name_depth == 0 &&
             ((p.feature_depth != 0 && depth == p.feature_depth + 1) || (depth == 3 && parent_is(p, "wpt")))) {
    p.name_depth = depth;
    p.text.clear();
  }
}

void XMLCALL on_end(void* data, const XML_Char*) {
  GpxParse& p = *static_cast<GpxParse*>(data);
  const std::size_t depth = p.open.size();
  const std::string name = p.open.back();
  p.open.pop_back();
  if (depth == p.name_depth) {
    p.name_depth = 0;
    if (p.feature_depth != 0)
      p.feature->name = p.text;
    else
      p.waypoint.name = p.text;
  }
  if (depth == p.line_depth) p.line_depth = 0;
  if (depth == p.feature_depth) {
    p.feature = nullptr;
    p.feature_depth = 0;
  } else if (name == "wpt" && depth == 2 && p.waypoint_good) {
    p.waypoints.push_back(p.waypoint);
  }
}

void XMLCALL on_text(void* data, const XML_Char* text, int length) {
  GpxParse& p = *static_cast<GpxParse*>(data);
  if (p.name_depth != 0) p.text.append(text, static_cast<std::size_t>(length));
}
}  // namespace

bool read_gpx(const std::string& path, int& next_colour, GpxContent& content,
              std::string& error) {
  const std::string cannot = "cannot read GPX file '" + path + "': ";
  // A regular file only: a FIFO would block and a device might never end.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    error = cannot + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = cannot + "not a regular file";
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = cannot + std::strerror(errno);
    return false;
  }
  GpxParse p;
  p.path = path;
  p.rejected = &content.rejected;
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreateNS(nullptr, ' '),
                                                                   XML_ParserFree);
  p.parser = parser.get();
  XML_SetUserData(p.parser, &p);
  XML_SetElementHandler(p.parser, on_start, on_end);
  XML_SetCharacterDataHandler(p.parser, on_text);
  char buffer[65536];
  bool last = false;
  while (!last) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    last = n < sizeof buffer;
    if (XML_Parse(p.parser, buffer, static_cast<int>(n), last ? XML_TRUE : XML_FALSE) !=
        XML_STATUS_OK)
      break;
  }
  if (!p.is_gpx) {
    error = cannot + "not a GPX file";
    return false;
  }
  if (XML_GetErrorCode(p.parser) != XML_ERROR_NONE) {
    error = cannot + "line " + std::to_string(XML_GetCurrentLineNumber(p.parser)) + ": " +
            XML_ErrorString(XML_GetErrorCode(p.parser));
    return false;
  }
  if (std::ferror(file.get())) {
    error = cannot + std::strerror(errno);
    return false;
  }
  // Tracks take the colours first, then routes, each its own.
  const std::size_t colours = sizeof trail_colours / sizeof trail_colours[0];
  for (const std::vector<Feature>* features : {&p.tracks, &p.routes})
    for (const Feature& f : *features) {
      const int colour = trail_colours[static_cast<std::size_t>(next_colour++) % colours];
      for (const auto& line : f.lines)
        if (!line.empty()) content.trails.push_back(GpxTrail{f.name, colour, line});
    }
  content.waypoints.insert(content.waypoints.end(), p.waypoints.begin(), p.waypoints.end());
  return true;
}

std::pair<long long, long long> trail_point(const MapHeader& map, double lon, double lat) {
  const long long rel_lon = std::llround((-lon - map.lon_origin) * 1e6);
  const long long rel_lat = std::llround((lat - map.lat_origin) * 1e6);
  // 2 where a longitude is read ends the trail: nudge it by one millionth.
  return {rel_lon == 2 ? 3 : rel_lon, rel_lat};
}

std::string trail_file_text(const MapHeader& map, const std::vector<GpxTrail>& trails) {
  std::string out = "; trail data file: longitude (west positive) and latitude in millionths\n"
                    "; of a degree relative to the map's origins\n";
  for (const GpxTrail& trail : trails) {
    // The comment stands on a line of its own: directly after a number the
    // ';' would be taken as the number's end and the name read as data. The
    // viewer takes a "; name: " comment before a trail as the trail's name.
    std::string name = trail.name.empty() ? "(no name)" : "name: " + trail.name;
    for (char& c : name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    out += "; " + name + "\n1 " + std::to_string(trail.colour) + "\n";
    for (const auto& [lon, lat] : trail.points) {
      const auto [x, y] = trail_point(map, lon, lat);
      out += std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    out += "2\n";
  }
  out += "3\n";
  return out;
}
