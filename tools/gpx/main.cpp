// ridgeview-gpx: makes a trail data file for one map data file from the
// tracks and routes of GPX files, fitted to the viewer's trail store, and a
// named-points file from their waypoints; says what it did.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "common/map_data_file.h"
#include "common/safe_output.h"
#include "gpx/gpx_trails.h"
#include "gpx/named_points.h"
#include "gpx/trail_fit.h"

namespace {
// Options and file names may be mixed on the command line; only the order among the file names
// counts.
const char* usage =
    "usage: ridgeview-gpx [--force] [--points POINTSFILE] MAPFILE TRAILFILE GPXFILE...\n"
    "Writes the tracks and routes of the GPX files that cross the map to TRAILFILE,\n"
    "densified to points at most 30 m apart and simplified where the viewer could\n"
    "not hold them all, and the named waypoints on the map to POINTSFILE (by default\n"
    "TRAILFILE with the extension .points, written when there are any).\n"
    "  --force   replace TRAILFILE or POINTSFILE even when it is not a file of that kind\n";

// The prefix by which is_trail_data_file recognises an existing file of this kind.
const char* trail_heading = "; trail data file";

// Handed to output_allowed as the test of what already stands at TRAILFILE.
bool is_trail_data_file(const std::string& path) { return file_starts_with(path, trail_heading); }

// Returns 1 so that main can end with "return fail(...)"; 2 is kept for a wrong command line.
int fail(const std::string& error) {
  std::fprintf(stderr, "ridgeview-gpx: %s\n", error.c_str());
  return 1;
}

long count_points(const std::vector<GpxTrail>& trails) {
  long points = 0;
  for (const GpxTrail& t : trails) points += static_cast<long>(t.points.size());
  return points;
}

// on_map adds 0 or 1 per point, judged after rounding to millionths, so the count follows the
// positions the trail file holds.
long count_on_map(const MapHeader& map, const std::vector<GpxTrail>& trails) {
  long points = 0;
  for (const GpxTrail& t : trails)
    for (const auto& [lon, lat] : t.points) points += on_map(map, lon, lat);
  return points;
}
}  // namespace

// Everything is read, fitted and checked before the first write, so an error up to then leaves
// both outputs untouched.
int main(int argc, char** argv) {
  // Past a file-size limit the write fails (EFBIG) instead of ending the run.
  std::signal(SIGXFSZ, SIG_IGN);
  bool force = false;
  std::string points_path;
  std::vector<std::string> files;
  for (int a = 1; a < argc; ++a) {
    const std::string word = argv[a];
    if (word == "--force") {
      force = true;
    } else if (word == "--points" && a + 1 < argc && argv[a + 1][0] != '\0') {
      // Stepping a past the value keeps it from being taken as a file name on the next turn.
      points_path = argv[++a];
    } else {
      files.push_back(word);
    }
  }
  // The least is one map, one trail file and one GPX file.
  if (files.size() < 3) {
    std::fputs(usage, stderr);
    return 2;
  }
  // These two refer into files, which must not change from here on.
  const std::string& map_path = files[0];
  const std::string& trail_path = files[1];
  const std::vector<std::string> gpx_paths(files.begin() + 2, files.end());

  MapHeader map;
  std::string error;
  if (!read_map_data_header(map_path, map, error)) return fail(error);
  error = map_field_error(map_path, map);
  if (!error.empty()) return fail(error);

  GpxContent gpx;
  // Shared by all the GPX files, so colours go on in turn: after a file with two tracks, the next
  // file's first trail takes the third colour.
  int next_colour = 0;
  for (const std::string& path : gpx_paths)
    if (!read_gpx(path, next_colour, gpx, error)) return fail(error);
  // Must come before the loop that prints gpx.rejected, because it adds its own left-out waypoints
  // there.
  std::vector<GpxWaypoint> named = named_points_on_map(map, gpx.waypoints, gpx.rejected);
  for (const std::string& why : gpx.rejected) std::fprintf(stderr, "ridgeview-gpx: %s\n", why.c_str());
  if (gpx.trails.empty())
    return fail(gpx.rejected.empty() ? "the GPX files hold no track or route with points"
                                     : "no good track or route point is left in the GPX files");
  const long read_points = count_points(gpx.trails);
  // Waypoints on the map do not count here: without a track or route point on it there is no trail
  // file to make.
  if (count_on_map(map, gpx.trails) == 0)
    return fail("none of the " + std::to_string(read_points) +
                " track and route points of the GPX files lies on the map '" + map_path + "'");

  UtmFrame frame;
  const bool in_utm = map_utm_frame(map, frame);
  // fit_trails sets words and capacity even when it returns false, and the message below needs
  // both.
  TrailFit fit;
  if (!fit_trails(map, in_utm ? &frame : nullptr, gpx.trails, fit))
    return fail("the trails do not fit the viewer's trail store behind this map even with only "
                "the first and last point of every piece: " +
                std::to_string(fit.words) + " words needed, " + std::to_string(fit.capacity) +
                " free");

  // Both outputs checked, against the inputs and each other, before either
  // is written.
  std::vector<std::string> inputs = gpx_paths;
  inputs.insert(inputs.begin(), map_path);
  // Decided before points_path gets its default, since an empty path still means that --points was
  // not given. With --points the file is written even without any named point, holding just the
  // heading.
  const bool write_points = !points_path.empty() || !named.empty();
  // For example, "out/walk.dat" gives "out/walk.points".
  if (points_path.empty()) points_path = points_path_for(trail_path);
  // This happens by default when TRAILFILE itself ends in ".points".
  if (write_points && same_output(points_path, trail_path))
    return fail("the named-points file would be the trail data file '" + trail_path + "'");
  // The order of the || terms matters: both checks run before either write, and the first failure
  // stops the chain with its message in error.
  if (!output_allowed(trail_path, inputs, "trail data file", is_trail_data_file, force, error) ||
      (write_points && !output_allowed(points_path, inputs, "named-points file",
                                       is_named_points_file, force, error)) ||
      !write_file_whole(trail_path, trail_file_text(map, fit.trails), "trail data file", error) ||
      (write_points &&
       !write_file_whole(points_path, named_points_text(named), "named-points file", error)))
    return fail(error);

  // Counts the fitted trails, so points put in or left out by fit_trails are reflected.
  std::printf("%s: %zu trails, %ld points, %ld of them on the map\n", trail_path.c_str(),
              fit.trails.size(), count_points(fit.trails), count_on_map(map, fit.trails));
  if (!in_utm)
    std::printf("not densified: the map's grid lies in no UTM zone\n");
  // Stays silent when no gap was longer than the spacing. The spacing printed can exceed
  // densify_spacing_m, as fit_trails widens it when the runs' ends alone do not fit.
  if (fit.added > 0)
    std::printf("densified: %lld points added along straight lines, at most %.0f m apart\n",
                fit.added, fit.spacing_m);
  // Tested first, because the largest tolerance would also pass the test for above 0.
  if (fit.tolerance_m >= max_tolerance_m)
    std::printf("simplified to fit the viewer's trail store: %lld points left out, every piece "
                "kept only by its first and last point\n",
                fit.removed);
  else if (fit.tolerance_m > 0)
    std::printf("simplified to fit the viewer's trail store: %lld points left out, none farther "
                "than %.2f m from the trail kept\n",
                fit.removed, fit.tolerance_m);
  // A tolerance above 0 means the unsimplified trails overran the store, so its use is worth
  // telling.
  if (fit.tolerance_m > 0)
    std::printf("trail store: %lld of %lld words used\n", fit.words, fit.capacity);
  if (write_points) std::printf("%s: %zu named points\n", points_path.c_str(), named.size());
  return 0;
}
