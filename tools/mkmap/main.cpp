// ridgeview-mkmap: makes a map data file from an elevation raster and a
// place, or a large map from one raster or a mosaic. Parses the command
// line, guards the output, reports what it made; the work is in
// mkmap/make_map and mkmap/make_large_map.
#include <csignal>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/large_map_file.h"
#include "common/map_data_file.h"
#include "common/safe_output.h"
#include "mkmap/make_large_map.h"
#include "mkmap/make_map.h"

namespace {
// Printed to stderr, with exit status 2, whenever either parser refuses the command line. The
// limits quoted are plain text: the parsers take wider numbers, and make_large_map tests the
// spacing against its own constant, so a limit changed there has to be changed here by hand.
const char* usage =
    "usage: ridgeview-mkmap [OPTION]... --centre LON LAT --size NX NY RASTER MAPFILE\n"
    "       ridgeview-mkmap [OPTION]... --box WEST SOUTH EAST NORTH RASTER MAPFILE\n"
    "       ridgeview-mkmap [OPTION]... --large [--spacing METRES] [--box WEST SOUTH EAST NORTH]\n"
    "                       RASTER... LARGEMAP\n"
    "Degrees with east and north positive; NX and NY are posts 30 m apart (2 to 400).\n"
    "--large makes a large map of up to 16384 x 16384 posts from one raster or a\n"
    "mosaic of adjacent rasters in one frame: the box, or else all of them, at the\n"
    "rasters' own spacing in whole metres, or METRES (1 to 1000) apart.\n"
    "The viewer counts longitude positive west: the corners are printed both ways.\n"
    "  --z-unit UNIT   the raster's heights are in UNIT (m, ft or us-ft), whatever\n"
    "                  the raster says; needed when its unit is not one of these\n"
    "  --allow-nodata  make the map even when more than 20 % of the posts have no\n"
    "                  data (they become 0)\n"
    "  --force         replace MAPFILE even when it is not a map data file, or\n"
    "                  LARGEMAP even when it is not a large map\n";

// The whole word has to be a number: "12.5" passes, while "12.5E" leaves text behind the number
// and an empty word yields no number at all. strtod also reads "nan" and "inf", so the range of a
// coordinate is still to be checked by whoever uses it; make_large_map does that with valid_place.
bool to_number(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0';
}
bool to_count(const char* text, int& value) {
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  // The range test comes before the narrowing to int, and also catches overflow, since strtol then
  // returns the largest or smallest long. Negative and zero counts pass, which lets a later check
  // name the number in its message: --spacing -5 gets as far as make_large_map and is refused
  // there with the range allowed.
  if (end == text || *end != '\0' || number < -100000 || number > 100000) return false;
  value = static_cast<int>(number);
  return true;
}

// The options first, wherever they stand; then the place and the two files.
bool parse(int argc, char** argv, MapRequest& rq, std::string& map_path, bool& force) {
  std::vector<const char*> words;
  for (int a = 1; a < argc; ++a) {
    const std::string word = argv[a];
    if (word == "--force") {
      force = true;
    } else if (word == "--allow-nodata") {
      rq.allow_no_data = true;
    } else if (word == "--z-unit" && a + 1 < argc) {
      rq.z_unit = argv[++a];
      if (rq.z_unit.empty()) return false;
    } else {
      // Nothing is judged by a leading dash, so a western longitude such as -105.3 lands here as a
      // plain word. The words keep their order, on which the fixed positions below depend.
      words.push_back(argv[a]);
    }
  }
  const std::size_t n = words.size();
  const std::string mode = n > 0 ? words[0] : "";
  std::size_t files = 0;
  // Eight words: the mode, LON, LAT, --size, NX, NY, RASTER and MAPFILE. The files therefore start
  // at index 6; with --box there are seven words and they start at 5.
  if (mode == "--centre" && n == 8) {
    if (!to_number(words[1], rq.centre_lon) || !to_number(words[2], rq.centre_lat) ||
        std::string(words[3]) != "--size" || !to_count(words[4], rq.nx) ||
        !to_count(words[5], rq.ny))
      return false;
    files = 6;
  } else if (mode == "--box" && n == 7) {
    rq.by_box = true;
    if (!to_number(words[1], rq.west) || !to_number(words[2], rq.south) ||
        !to_number(words[3], rq.east) || !to_number(words[4], rq.north))
      return false;
    files = 5;
  } else {
    return false;
  }
  rq.raster_path = words[files];
  map_path = words[files + 1];
  return true;
}

// The sign becomes a letter: -105.25 and 40 give "105.2500 W 40.0000 N". Zero counts as east and
// north.
std::string east_north(double lon, double lat) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f %c %.4f %c", std::abs(lon), lon < 0 ? 'W' : 'E',
                std::abs(lat), lat < 0 ? 'S' : 'N');
  return text;
}

// The map's corners (longitudes east-positive), both as GIS write them and
// as the viewer takes them.
void print_corners(double sw_lon, double sw_lat, double ne_lon, double ne_lat) {
  std::printf("corners: southwest %s, northeast %s\n", east_north(sw_lon, sw_lat).c_str(),
              east_north(ne_lon, ne_lat).c_str());
  std::printf("as the viewer takes them, longitude positive west: southwest %.4f %.4f, "
              "northeast %.4f %.4f\n",
              -sw_lon, sw_lat, -ne_lon, ne_lat);
}

// The large map's command line: the options anywhere, then the rasters and
// the file to write.
bool parse_large(int argc, char** argv, LargeMapRequest& rq, std::string& map_path, bool& force) {
  std::vector<const char*> files;
  bool large = false;
  for (int a = 1; a < argc; ++a) {
    const std::string word = argv[a];
    if (word == "--force") {
      force = true;
    } else if (word == "--allow-nodata") {
      rq.allow_no_data = true;
    } else if (word == "--large") {
      if (large) return false;
      large = true;
    } else if (word == "--z-unit") {
      // A missing value ends the parse at once, because here any number of file names is accepted
      // and no word count could reveal it.
      if (a + 1 >= argc) return false;
      rq.z_unit = argv[++a];
      // An empty unit is refused because make_large_map takes an empty z_unit to mean that the
      // option was not given, and then uses the unit of the first raster.
      if (rq.z_unit.empty()) return false;
    } else if (word == "--spacing") {
      if (a + 1 >= argc || rq.spacing_given) return false;
      // The flag does two jobs: it refuses a second --spacing, and it tells make_large_map to use
      // spacing_m instead of deriving a spacing from the finest raster's pixels.
      rq.spacing_given = true;
      if (!to_count(argv[++a], rq.spacing_m)) return false;
    } else if (word == "--box") {
      // All four numbers must exist before any is read: with --box at index 1, argc has to be at
      // least 6.
      if (a + 4 >= argc || rq.by_box) return false;
      rq.by_box = true;
      if (!to_number(argv[a + 1], rq.west) || !to_number(argv[a + 2], rq.south) ||
          !to_number(argv[a + 3], rq.east) || !to_number(argv[a + 4], rq.north))
        return false;
      // Steps to the last of the four numbers; the loop's own increment then moves past it.
      a += 4;
    } else {
      files.push_back(argv[a]);
    }
  }
  // At least two names are needed, one raster and the file to write, which also keeps the range up
  // to end() - 1 below from being empty.
  if (!large || files.size() < 2) return false;
  rq.raster_paths.assign(files.begin(), files.end() - 1);
  map_path = files.back();
  return true;
}

// Looks through all the words before any parsing, since --large may stand anywhere and the two
// kinds of map fill different request types.
bool wants_large(int argc, char** argv) {
  for (int a = 1; a < argc; ++a)
    if (std::string(argv[a]) == "--large") return true;
  return false;
}

int make_large(int argc, char** argv) {
  LargeMapRequest rq;
  std::string map_path, error;
  bool force = false;
  if (!parse_large(argc, argv, rq, map_path, force)) {
    std::fputs(usage, stderr);
    return 2;
  }
  MadeLargeMap made;
  // The order matters, and the first step to fail ends the chain with its message in error. The
  // output is checked against the rasters as named before the long work starts, then again against
  // source_files, the full list of files behind the rasters, which is known only once
  // make_large_map has opened them. Writing comes last, so a failed check or a failed make leaves
  // the output unwritten.
  const bool good =
      output_allowed(map_path, rq.raster_paths, "large map", is_large_map_file, force, error) &&
      make_large_map(rq, made, error) &&
      output_allowed(map_path, made.source_files, "large map", is_large_map_file, force, error) &&
      write_large_map(map_path, made.header, made.posts, error);
  if (!good) {
    std::fprintf(stderr, "ridgeview-mkmap: %s\n", error.c_str());
    return 1;
  }
  const LargeMapHeader& h = made.header;
  // The last easting and northing are those of the last post, one spacing fewer than the count: 3
  // posts 30 m apart from 500000 end at 500060. The casts make the sums long long, as %lld
  // requires.
  std::printf("%s: %d x %d posts %d m apart in UTM zone %d%s, easting %d..%lld, northing %d..%lld\n",
              map_path.c_str(), h.columns, h.rows, h.spacing_m, h.zone, h.southern ? "S" : "N",
              h.west_easting, h.west_easting + static_cast<long long>(h.spacing_m) * (h.columns - 1),
              h.south_northing, h.south_northing + static_cast<long long>(h.spacing_m) * (h.rows - 1));
  print_corners(made.sw_lon, made.sw_lat, made.ne_lon, made.ne_lat);
  if (made.metres_per_z_unit != 1)
    std::printf("heights in '%s', converted to metres\n", made.z_unit.c_str());
  // Counts more than missing data: make_large_map also sets heights under 0.5 m to 0, so a post at
  // 0.4 m is included. The posts without data are a part of this total, not an addition to it.
  std::printf("posts set to 0 (no data, sea): %lld", made.zero_posts);
  if (made.no_data_posts > 0) std::printf(", %lld of them without data", made.no_data_posts);
  std::printf("\nfirst view: eye %.1f km south of the target at %d feet\n",
              made.view_distance_m / 1000, h.eye_height_ft);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit the write fails (EFBIG) instead of ending the run.
  std::signal(SIGXFSZ, SIG_IGN);
  if (wants_large(argc, argv)) return make_large(argc, argv);
  MapRequest rq;
  std::string map_path, error;
  bool force = false;
  if (!parse(argc, argv, rq, map_path, force)) {
    std::fputs(usage, stderr);
    return 2;
  }
  MadeMap made;
  // Same order as in make_large: check the output, make the map, check again with the source files
  // now known, and only then write.
  const bool good =
      output_allowed(map_path, {rq.raster_path}, "map data file", is_map_data_file, force,
                     error) &&
      make_map(rq, made, error) &&
      output_allowed(map_path, made.source_files, "map data file", is_map_data_file, force,
                     error) &&
      write_map_data_file(map_path, made.header, made.posts, error);
  if (!good) {
    std::fprintf(stderr, "ridgeview-mkmap: %s\n", error.c_str());
    return 1;
  }
  const MapHeader& h = made.header;
  std::printf("%s: %d x %d posts in UTM zone %d%s, x %d..%d, y %d..%d\n", map_path.c_str(), h.nx,
              h.ny, made.utm_zone, made.southern ? "S" : "N", h.x_first, h.x_last, h.y_first,
              h.y_last);
  print_corners(made.sw_lon, made.sw_lat, made.ne_lon, made.ne_lat);
  std::printf("origins: longitude %.2f (west positive), latitude %.2f\n", h.lon_origin,
              h.lat_origin);
  if (made.metres_per_z_unit != 1)
    std::printf("heights in '%s', converted to metres\n", made.z_unit.c_str());
  std::printf("posts set to 0 (no data, sea): %d", made.zero_posts);
  if (made.no_data_posts > 0) std::printf(", %d of them without data", made.no_data_posts);
  // The leading newline ends the line of post counts, which is left open above for its optional
  // second half.
  std::printf("\nfit: worst error %.3f m (grid position from longitude/latitude), "
              "%.3f m (longitude/latitude from grid position)\n",
              made.worst_grid_error_m, made.worst_lonlat_error_m);
  // The eye height is read from entry 20 of the header's coefficients, a floating-point value,
  // hence %.0f; the large map's header has a whole-number field for it.
  std::printf("first view: eye %.1f km south of the target at %.0f feet\n",
              made.view_distance_m / 1000, h.coef[20]);
  return 0;
}
