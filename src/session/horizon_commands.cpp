// The skyline commands: their arguments, the profile from the session's
// eye, the files "hz" writes, the panorama's scene and the sun's lines.
#include "session/horizon_commands.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/whole_file.h"
#include "render/panorama.h"
#include "session/safe_files.h"
#include "session/session_record.h"
#include "session/sight_commands.h"
#include "terrain/earth_curvature.h"
#include "view/map_georeference.h"
#include "view/skyline_profile.h"
#include "view/solar_position.h"
#include "view/sun_times.h"
#include "view/visibility.h"

namespace {
// Carries out the curvature, skyline file, sun and panorama commands. All but the first start from
// eye_skyline, which prepares the height field and takes the profile around the eye; an empty
// profile means the eye is off the map. The curvature command only stores a coefficient in the
// view, which later profiles read. report_sun leaves its midnight in the session, and the panorama
// draws the sun's path from it. Where a command returns a bool, false means the typed text did not
// have its form, while true also covers a refusal that has already been printed.
constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180;

// The words after the command's letters, split at blanks.
std::vector<std::string> words(const char* text) {
  std::vector<std::string> out;
  std::string word;
  for (const char* c = text;; ++c) {
    // The terminating zero counts as a blank, so the last word is stored before the return. Runs
    // of blanks add no empty words: "0.13  2" gives two.
    if (*c == ' ' || *c == '\t' || *c == '\0') {
      if (!word.empty()) out.push_back(word);
      word.clear();
      if (*c == '\0') return out;
    } else {
      word += *c;
    }
  }
}

// A whole word as a finite number: digits with an optional sign and
// fraction, nothing after.
bool number_word(const std::string& word, double& value) {
  // strtod also takes exponents, hexadecimal, infinities and NaN; each of those spellings contains
  // one of these letters, so "1e3", "0x10" and "inf" are refused here.
  if (word.empty() || word.find_first_of("eEnNxXpP") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(word.c_str(), &end);
  // The end pointer rejects trailing characters, as in "12abc", and a lone sign, where nothing is
  // converted. errno catches values out of range, which is why it is cleared before the call.
  return end == word.c_str() + word.size() && errno == 0 && std::isfinite(value);
}

struct EyeSkyline {
  SightPoint eye;
  // In degrees, on the same scale as grid bearings from atan2(east, north): subtracting it from
  // such a bearing gives the azimuth from true north.
  double true_north = 0;
  SkylineProfile profile;  // empty when the eye is off the map
};

EyeSkyline eye_skyline(Session& s) {
  // This has to come first, since the profile is taken from the field it prepares.
  prepare_field(s.landmarks, s.map, s.arena);
  EyeSkyline e;
  e.eye = eye_point(s.map, s.view);
  e.true_north = true_north_bearing(s.transform, s.view.view_x, s.view.view_y);
  e.profile = skyline_profile(s.landmarks.field, e.eye, e.true_north, s.view.curvature);
  return e;
}

// The skyline the sun rises over: the profile, but nowhere below the sea
// horizon, since beyond the map's edge the ground is no lower than the sea
// (from an eye high above a small map the map's edge alone would let the
// sun rise hours early).
SkylineProfile sun_skyline(const Session& s, const EyeSkyline& e) {
  return raised_to(e.profile, sea_horizon(e.eye.height, s.view.curvature));
}

// Longitude (east-positive) and latitude of a place in posts.
void place_degrees(const Session& s, double column, double row, double& east, double& north) {
  // Posts become metres from the map's origin, then units of ten metres for the transform. With 30
  // m posts and the first post on the origin, column 100 gives 3000 m, so x is 300.
  const double x = (s.map.x_first + s.map.post_spacing_m * column - s.map.x_origin) / 10.0;
  const double y = (s.map.y_first + s.map.post_spacing_m * row - s.map.y_origin) / 10.0;
  double lon, lat;
  grid_to_lonlat(s.transform, x, y, lon, lat);
  // The stored longitudes count west as positive, so the sum with the map's origin changes sign;
  // latitude needs no such turn.
  east = -(lon + s.map.lon_origin);
  north = lat + s.map.lat_origin;
}

// The view already holds the eye's offsets in degrees, so no grid conversion is needed, only the
// same origins and sign as in place_degrees.
void eye_degrees(const Session& s, double& east, double& north) {
  east = -(s.view.view_lon + s.map.lon_origin);
  north = s.view.view_lat + s.map.lat_origin;
}

bool ends_with(const std::string& text, const std::string& end) {
  // The size test comes first because the subtraction is unsigned and would wrap for a text
  // shorter than the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Both the first row of a table and the mark it is recognised by: after a change here, tables
// written earlier no longer count as this viewer's own.
constexpr const char* csv_header = "azimuth_deg,elevation_deg,distance_m,longitude_deg,latitude_deg,edge\n";
constexpr const char* landscape_start = "[landscape]\nname = ridgeview skyline ";

// The files "hz" wrote before, known again by their first bytes; only those
// are replaced.
bool is_written_csv(const std::string& path) {
  return file_start(path, std::strlen(csv_header)) == csv_header;
}
bool is_written_landscape(const std::string& path) {
  return file_start(path, std::strlen(landscape_start)) == landscape_start;
}
bool is_written_horizon_list(const std::string& path) {
  const std::string start = file_start(path, 1 << 16);
  // The list has no header, so its shape has to identify it: it starts with azimuth 0.0 and holds
  // only numbers and separators in the part read. "0.0 1.2500" passes, "0.5 1.2500" does not. The
  // first ray must therefore go on printing as 0.0.
  return start.compare(0, 4, "0.0 ") == 0 && start.find_first_not_of("0123456789.- \n") == std::string::npos;
}

// Whether an output of "hz" may be written at `path` (typed as `name`):
// the visibility raster's rule, with the file's own kind.
bool output_allowed(Session& s, const std::string& name, const std::string& path, const char* kind,
                    bool (*is_ours)(const std::string&)) {
  // The map, trail and PostScript files go along so that the path can be checked against the files
  // the session itself uses. An empty answer permits the write.
  const std::string refusal =
      output_refusal(path, {s.map_file.get(), s.trail_file.get(), s.ps_file.get()}, kind, is_ours);
  if (!refusal.empty()) {
    console_printf(s, "can't write %s: %s\n", name.c_str(), refusal.c_str());
    return false;
  }
  return true;
}

bool write_output(Session& s, const std::string& name, const std::string& path, const std::string& bytes) {
  // Made from a map cut short: not written, and the run ends on it.
  if (!map_shortened(s).empty()) return false;
  std::string error;
  if (!write_whole_file(path, bytes, error)) {
    console_printf(s, "can't write %s: %s\n", name.c_str(), error.c_str());
    return false;
  }
  return true;
}

std::string csv_text(const Session& s, const SkylineProfile& p) {
  std::string text = csv_header;
  char row[160];
  for (const SkylineRay& r : p.rays) {
    double east, north;
    place_degrees(s, r.column, r.row, east, north);
    // Seven decimals of a degree keep the place to about a centimetre in latitude.
    std::snprintf(row, sizeof row, "%.1f,%.4f,%.1f,%.7f,%.7f,%d\n", r.azimuth, r.elevation, r.distance, east, north,
                  r.edge ? 1 : 0);
    text += row;
  }
  return text;
}

std::string landscape_ini(const Session& s) {
  double east, north;
  eye_degrees(s, east, north);
  char text[1024];
  // The first two lines must begin with exactly the bytes of landscape_start, or the file will not
  // be recognised when it is to be replaced. The view's height is in tens of metres, so a view_z
  // of 152.3 is written as 1523.
  std::snprintf(text, sizeof text,
                "[landscape]\n"
                "name = ridgeview skyline %.5f %.5f\n"
                "type = polygonal\n"
                "author = ridgeview\n"
                "description = The skyline of the terrain from an eye %.0f m above sea level\n"
                "polygonal_horizon_list = horizon.txt\n"
                "polygonal_horizon_list_mode = azDeg_altDeg\n"
                "polygonal_angle_rotatez = 0\n"
                "ground_color = .15,.17,.13\n"
                "horizon_line_color = .75,.45,.45\n"
                "\n"
                "[location]\n"
                "planet = Earth\n"
                "latitude = %.6f\n"
                "longitude = %.6f\n"
                "altitude = %.0f\n",
                north, east, 10 * s.view.view_z, north, east, 10 * s.view.view_z);
  return text;
}

std::string horizon_list(const SkylineProfile& p) {
  std::string text;
  char row[64];
  for (const SkylineRay& r : p.rays) {
    // Azimuth before elevation, as the azDeg_altDeg mode in landscape.ini announces. Any other
    // character in a row, such as a comment, would make is_written_horizon_list reject the file
    // later.
    std::snprintf(row, sizeof row, "%.1f %.4f\n", r.azimuth, r.elevation);
    text += row;
  }
  return text;
}

// False, said, when the landscape's folder name leads to something other
// than a folder; `found` tells whether the folder is there already.
bool landscape_folder_name(Session& s, const std::string& name, const std::string& path, bool& found) {
  struct stat st;
  found = ::stat(path.c_str(), &st) == 0;
  // ENOTDIR means that a part of the path is a plain file, as with "notes.txt/" when notes.txt
  // exists. Other failures of stat leave `found` false, and the later mkdir reports what is wrong.
  if ((found && !S_ISDIR(st.st_mode)) || (!found && errno == ENOTDIR)) {
    console_printf(s, "can't write %s: not a folder\n", name.c_str());
    return false;
  }
  return true;
}

std::string passage_time(const SunPassage& p, bool rise) {
  // The two whole-day cases must be tested first: a day with no rise would otherwise be reported
  // as up from midnight, even if the sun never appeared.
  if (!p.ever_up) return "none, below it all day";
  if (p.always_up) return "none, above it all day";
  if (rise) return p.has_rise ? clock_time(p.first_rise) : "none, up from midnight";
  return p.has_set ? clock_time(p.last_set) : "none, up till midnight";
}
}  // namespace

bool set_curvature(Session& s, const char* text) {
  const std::vector<std::string> w = words(text);
  double k;
  if (w.size() != 1 || !number_word(w[0], k)) return false;
  // Above 1 the terrain would rise with distance, which the visibility's
  // bounds do not allow; below -1 is no air on Earth.
  if (k < -1 || k > 1) {
    console_print(s, "the refraction coefficient lies between -1 and 1\n");
    return true;
  }
  // Stored only after the range check, so a refused value leaves the earlier curvature in force.
  s.view.curvature = curvature_coefficient(k);
  if (k == 1) {
    console_print(s, "curvature and refraction off (k = 1)\n");
  } else {
    console_printf(s, "curvature and refraction on, k = %g\n", k);
  }
  return true;
}

bool write_skyline(Session& s) {
  std::string refusal;
  const std::string name = typed_file_name(s, 2, refusal);
  if (!refusal.empty()) {
    console_printf(s, "hz: %s; nothing written\n", refusal.c_str());
    return true;
  }
  if (name.empty()) return false;
  // A bare ".csv" is too short to count as a table's name. A folder is recognised by its closing
  // slash alone, whether or not it exists yet.
  const bool csv = ends_with(name, ".csv") && name.size() > 4, folder = ends_with(name, "/");
  if (!csv && !folder) {
    console_printf(s, "can't write %s: give a name ending in .csv (a table) or in / (a Stellarium landscape folder)\n",
                   name.c_str());
    return true;
  }
  // 1. Every file to write is checked before any is written.
  const std::string path = session_path(s, name);
  struct Output {
    std::string name, path;
    const char* kind;
    bool (*is_ours)(const std::string&);
  };
  std::vector<Output> outputs;
  if (csv) {
    outputs.push_back({name, path, "skyline table written by this viewer", is_written_csv});
  } else {
    // The typed name ends in a slash, so file names are simply appended: "hills/" gives
    // "hills/horizon.txt". landscape.ini refers to the list by this same name, so the two must
    // change together.
    outputs.push_back({name + "horizon.txt", path + "horizon.txt", "horizon list written by this viewer",
                       is_written_horizon_list});
    outputs.push_back({name + "landscape.ini", path + "landscape.ini", "landscape written by this viewer",
                       is_written_landscape});
  }
  bool folder_found = false;
  if (folder && !landscape_folder_name(s, name, path, folder_found)) return true;
  for (const Output& o : outputs) {
    if (!output_allowed(s, o.name, o.path, o.kind, o.is_ours)) return true;
  }
  // 2. The profile; 3. the folder, made only once there is something to put in it; 4. the files.
  const EyeSkyline e = eye_skyline(s);
  if (e.profile.rays.empty()) {
    console_print(s, "the eye is off the map: no skyline to write\n");
    return true;
  }
  // mkdir makes only the last folder of the path, so a missing parent ends here with its message.
  // The mode is narrowed by the process's umask.
  if (folder && !folder_found && ::mkdir(path.c_str(), 0777) != 0) {
    console_printf(s, "can't write %s: %s\n", name.c_str(), std::strerror(errno));
    return true;
  }
  // The order matches `outputs`: entry 0 is the table or the horizon list, entry 1 the landscape.
  // For a table there is just one output, so the second text goes unused.
  const std::string texts[2] = {csv ? csv_text(s, e.profile) : horizon_list(e.profile), landscape_ini(s)};
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    if (!write_output(s, outputs[k].name, outputs[k].path, texts[k])) return true;
  }
  double highest = -90;
  int edge = 0;
  // No elevation lies below -90, so the first ray already replaces the starting value.
  for (const SkylineRay& r : e.profile.rays) highest = std::max(highest, r.elevation), edge += r.edge;
  console_printf(s, "%s: %d azimuths, skyline up to %.2f deg, %d at the map's edge\n", name.c_str(), skyline_azimuths,
                 highest, edge);
  return true;
}

bool report_sun(Session& s, const char* text) {
  const std::vector<std::string> w = words(text);
  if (w.empty() || w.size() > 2) return false;
  int year, month, day;
  if (!parse_date(w[0], year, month, day)) {
    console_printf(s, "bad date %s: give it as YYYY-MM-DD\n", w[0].c_str());
    return true;
  }
  double offset = 0;
  // Without a second word the offset stays 0, and the day runs from midnight UTC.
  if (w.size() == 2 && (!number_word(w[1], offset) || offset < -14 || offset > 14)) {
    console_printf(s, "bad offset %s: give the hours from UTC, -14 to 14\n", w[1].c_str());
    return true;
  }
  if (!solar_ephemeris_available()) {
    console_print(s, "this build has no ephemeris: sun is not available\n");
    return true;
  }
  const EyeSkyline e = eye_skyline(s);
  if (e.profile.rays.empty()) {
    console_print(s, "the eye is off the map: no skyline for the sun\n");
    return true;
  }
  double east, north;
  eye_degrees(s, east, north);
  // Local midnight comes earlier in UTC when the offset is positive: 6 hours ahead moves the start
  // of the day back by 0.25, and -6 moves it forward by as much.
  const SunDay d = sun_day(julian_day(year, month, day) - offset / 24, east, north, sun_skyline(s, e));
  s.sun_date_set = true;
  // Set only once every check has passed, so a refused line keeps the earlier day. The offset is
  // already applied and must not be subtracted again by a reader.
  s.sun_midnight_jd = julian_day(year, month, day) - offset / 24;
  console_printf(s, "sunrise over the skyline %s   over a level horizon %s\n", passage_time(d.skyline, true).c_str(),
                 passage_time(d.level, true).c_str());
  console_printf(s, "sunset over the skyline %s   over a level horizon %s\n", passage_time(d.skyline, false).c_str(),
                 passage_time(d.level, false).c_str());
  // Adding 0.5 and taking the floor rounds halves up: 150 seconds are 2.5 minutes and print as 3,
  // where %.0f alone would round to the even 2.
  console_printf(s, "sunlight lost to the terrain: %.0f minutes\n", std::floor(d.lost_seconds / 60 + 0.5));
  return true;
}

// Each part of the scene is added only if it can be worked out. With the eye off the map the
// skyline, labels and sun stay empty, but the scene is still drawn, with the field of view if
// there is one.
void draw_panorama_view(Session& s) {
  const EyeSkyline e = eye_skyline(s);
  PanoramaScene scene;
  for (const SkylineRay& r : e.profile.rays) scene.skyline.push_back(r.elevation);
  // The field of view of "v" and "f": the target's bearing and the half width.
  const double dx = s.view.target_x - s.view.view_x, dy = s.view.target_y - s.view.view_y;
  // A target straight above, below or at the eye has no bearing, so no field of view is marked.
  if ((dx != 0 || dy != 0) && std::isfinite(dx) && std::isfinite(dy)) {
    // East goes first into atan2, so bearings run clockwise from north. A target at dx = dy has
    // bearing 45; with true north at 2 that is 43 ahead. A half width of 1 is the tangent of 45
    // degrees, giving limits of -2 and 88: they are not brought into 0 to 360.
    const double ahead = std::atan2(dx, dy) / degree - e.true_north;
    const double half = std::atan(static_cast<double>(s.field_half_width)) / degree;
    scene.field_of_view = true;
    scene.view_left = ahead - half;
    scene.view_right = ahead + half;
  }
  if (s.landmarks.labels && !e.profile.rays.empty()) {
    for (const Landmark& l : current_landmarks(s)) {
      if (!l.visible) continue;
      const double east = (l.place.column - e.eye.column) * s.landmarks.field.post_spacing;
      const double north = (l.place.row - e.eye.row) * s.landmarks.field.post_spacing;
      const double across = std::sqrt(east * east + north * north);
      // A landmark exactly at the eye's place has no direction to be drawn in.
      if (across == 0) continue;
      // Distance lowers what the eye sees. At height 1200, seen from 1000 with a drop of 50, the
      // rise is 150; over 10000 across that is an elevation of about 0.86 degrees.
      const double rise = l.place.height - curvature_drop(s.view.curvature, across) - e.eye.height;
      PanoramaLabel label;
      label.azimuth = std::atan2(east, north) / degree - e.true_north;
      label.elevation = std::atan2(rise, across) / degree;
      label.text = landmark_label(l);
      // An unnamed summit ranks by its prominence alone, while anything else starts from half of
      // LONG_MAX and so gets the larger rank even with a small prominence. Using only half leaves
      // room for the addition without overflow.
      label.rank = l.summit && l.name.empty() ? l.prominence : LONG_MAX / 2 + l.prominence;
      scene.labels.push_back(label);
    }
  }
  if (s.sun_date_set && solar_ephemeris_available() && !e.profile.rays.empty()) {
    double east, north;
    eye_degrees(s, east, north);
    // The path is worked out again for each drawing from the stored midnight and the present eye,
    // so it follows the eye when the view moves.
    for (const SunPathPoint& p : sun_day(s.sun_midnight_jd, east, north, sun_skyline(s, e)).path) {
      scene.sun_azimuth.push_back(p.azimuth);
      scene.sun_altitude.push_back(p.altitude);
    }
  }
  draw_panorama(s.plot, scene);
}
