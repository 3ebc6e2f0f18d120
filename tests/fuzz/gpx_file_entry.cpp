/*
 * Takes any bytes as a GPX file through reading, trail fitting and the viewer, and returns an
 * empty string when the checks hold or a description of the first one that fails. The bytes go to
 * a scratch file for read_gpx, whose messages, trails and waypoints are checked before anything is
 * fitted. Trails with a point on the map are then fitted, and the resulting trail file is given to
 * a viewer session in its own folder. The runs share one map, made on first use and only read
 * afterwards.
 */
#include "gpx_file_entry.h"

#include <cmath>

#include "common/map_data_file.h"
#include "gpx/gpx_trails.h"
#include "gpx/named_points.h"
#include "gpx/trail_fit.h"
#include "mkmap/make_map.h"
#include "support/session_runner.h"
#include "tests/geo_fixture.h"

namespace {
// The map every run fits to: 10 x 8 posts around (10 E, 47 N), made once
// as ridgeview-mkmap makes it, so that its grid lies in a UTM zone.
struct GpxMap {
  MapHeader header;
  UtmFrame frame;
  std::string bytes;  // the map data file
};

const GpxMap& gpx_map() {
  // Built on the first call only. A failure while building it aborts the process instead of coming
  // back as a result about the input.
  static const GpxMap map = [] {
    GpxMap m;
    const ScratchFolder folder;
    // The heights form a saddle: 0.05 degrees east and north of the centre gives 500 + 3e4 *
    // 0.0025 = 575, the same distance east and south gives 425.
    write_lonlat_geotiff(folder.file("dem.tif"), 10.0, 47.0, 0.01,
                         [](double lon, double lat) { return 500 + 3e4 * (lon - 10) * (lat - 47); });
    MapRequest rq;
    rq.raster_path = folder.file("dem.tif");
    rq.centre_lon = 10;
    rq.centre_lat = 47;
    rq.nx = 10;
    rq.ny = 8;
    MadeMap made;
    std::string error;
    if (!make_map(rq, made, error) || !write_map_data_file(folder.file("map"), made.header, made.posts, error) ||
        !map_utm_frame(made.header, m.frame))
      std::abort();
    m.header = made.header;
    m.bytes = folder.read("map");
    return m;
  }();
  return map;
}

bool on_earth(double lon, double lat) {
  return std::isfinite(lon) && std::isfinite(lat) && std::fabs(lon) <= 180 && std::fabs(lat) <= 90;
}

// "PATH:LINE: ...", one line.
bool names_file_and_line(const std::string& why, const std::string& path) {
  if (why.rfind(path + ":", 0) != 0 || why.find('\n') != std::string::npos) return false;
  const std::size_t digits = path.size() + 1;
  const std::size_t colon = why.find(": ", digits);
  // For path "in.gpx" and "in.gpx:12: bad", digits is 7 and colon is 9, with nothing but digits
  // between. "in.gpx:: bad" has colon equal to digits and fails, since the line number is empty.
  return colon != std::string::npos && colon > digits &&
         why.find_first_not_of("0123456789", digits) == colon;
}

bool is_trail_colour(int colour) {
  for (int c : trail_colours)
    if (c == colour) return true;
  return false;
}
}  // namespace

std::string fuzz_gpx_file(const std::string& bytes) {
  const GpxMap& map = gpx_map();
  const ScratchFolder folder;
  folder.write("in.gpx", bytes);
  const std::string path = folder.file("in.gpx");
  GpxContent gpx;
  int next_colour = 0;
  std::string error;
  const bool read = read_gpx(path, next_colour, gpx, error);
  for (const std::string& why : gpx.rejected)
    if (!names_file_and_line(why, path)) return "a point left out without its file and line: " + why;
  if (!read) {
    if (error.rfind("cannot read GPX file '" + path + "': ", 0) != 0 || error.find('\n') != std::string::npos)
      return "a refusal that is not one line naming the file: " + error;
    // A refused file is an accepted outcome, but it must leave neither trails nor waypoints
    // behind.
    return gpx.trails.empty() && gpx.waypoints.empty() ? "" : "a file refused, its points kept";
  }
  for (const GpxTrail& t : gpx.trails) {
    if (t.points.empty()) return "a trail without points";
    if (!is_trail_colour(t.colour)) return "a trail of colour " + std::to_string(t.colour);
    for (const auto& [lon, lat] : t.points)
      if (!on_earth(lon, lat)) return "a trail point at no place on the earth";
  }
  for (const GpxWaypoint& w : gpx.waypoints)
    if (!on_earth(w.lon, w.lat)) return "a waypoint at no place on the earth";
  for (const GpxWaypoint& w : named_points_on_map(map.header, gpx.waypoints, gpx.rejected))
    if (w.name.empty() || !on_map(map.header, w.lon, w.lat)) return "a named point off the map or without a name";

  // As the program goes on: fit the trails when a point lies on the map,
  // write them, and have the viewer read them.
  long on = 0;
  for (const GpxTrail& t : gpx.trails)
    for (const auto& [lon, lat] : t.points) on += on_map(map.header, lon, lat);
  // With no trail point on the map there is nothing to fit, so the run ends as a pass.
  if (on == 0) return "";
  TrailFit fit;
  // A refusal is accepted only when the words exceed the capacity, so fit_trails must fill in both
  // even when it returns false.
  if (!fit_trails(map.header, &map.frame, gpx.trails, fit))
    return fit.words > fit.capacity ? "" : "trails refused that fit the store";
  if (fit.words > fit.capacity || fit.words != trail_store_words(map.header, fit.trails))
    return "fitted trails of " + std::to_string(fit.words) + " words for " + std::to_string(fit.capacity);
  for (const GpxTrail& t : fit.trails)
    for (const auto& [lon, lat] : t.points)
      if (!on_earth(lon, lat)) return "a fitted point at no place on the earth";
  SessionRun viewer;
  viewer.folder.write("map", map.bytes);
  viewer.folder.write("trails", trail_file_text(map.header, fit.trails));
  // The typed lines name the two files just written, the map first and then the trails, before
  // quitting.
  viewer.run({"map", "trails", "q"});
  if (viewer.status != 0 || viewer.console.output.find("error") != std::string::npos)
    return "the viewer does not read the trail file: " + viewer.console.output;
  return "";
}
