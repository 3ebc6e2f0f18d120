// Large map making: the round trip from a raster to posts that are its
// bilinear values, a mosaic that gives the same map as the raster it was cut
// from, the gaps and overlaps that are reported, and the program's bad
// inputs with every file left as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "common/large_map_file.h"
#include "common/map_data_file.h"
#include "mkmap/make_large_map.h"
#include "mkmap/make_map.h"
#include "support/session_runner.h"
#include "tests/geo_fixture.h"
#include "terrain/utm.h"
#include "tests/large_map_check.h"

namespace {
// Hills and valleys of a few kilometres, 200 to 1,400 m.
double hills(double lon, double lat) {
  return 800 + 400 * std::sin(lon * 90) * std::cos(lat * 70) + 200 * std::sin((lon + lat) * 230);
}

// A geographic raster of 0.001 degree pixels whose northwest corner is at
// (west, north), columns x rows pixels of height(lon, lat).
void write_tile(const std::string& path, double west, double north, int columns, int rows,
                double (*height)(double, double) = hills, bool with_no_data = false) {
  const double geo[6] = {west, 0.001, 0, north, 0, -0.001};
  write_geotiff(path, 4326, geo, columns, rows, height, with_no_data, -9999);
}

bool make(const std::vector<std::string>& rasters, MadeLargeMap& made, std::string& error,
          int spacing_m = 0) {
  LargeMapRequest rq;
  rq.raster_paths = rasters;
  rq.spacing_given = spacing_m != 0;
  rq.spacing_m = spacing_m;
  return make_large_map(rq, made, error);
}
}  // namespace

// Raster to large map file to the viewer's reader: at 1,000 random posts the
// height is GDAL's bilinear value at the post's true place, to the metre,
// and the posts in a hole of no data are 0.
TEST(MakeLargeMap, PostsAreTheRastersBilinearValues) {
  ScratchFolder folder;
  auto holed = [](double lon, double lat) {
    return std::hypot(lon - 10.42, lat - 47.3) < 0.02 ? -9999.0 : hills(lon, lat);
  };
  write_geotiff(folder.file("dem.tif"), 4326, std::array<double, 6>{10.35, 0.001, 0, 47.35, 0, -0.001}.data(),
                300, 300, holed, true, -9999);
  const GeoRaster raster = read_geo_raster(folder.file("dem.tif"));
  const struct {
    const char* name;
    int spacing_m;  // 0: the raster's own
    int expected_spacing_m;
  } cases[] = {{"the raster's own spacing", 0, 92}, {"finer than its pixels", 25, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MadeLargeMap made;
    std::string error;
    ASSERT_TRUE(make({folder.file("dem.tif")}, made, error, c.spacing_m)) << error;
    const LargeMapHeader& h = made.header;
    EXPECT_EQ(h.spacing_m, c.expected_spacing_m);
    EXPECT_EQ(h.zone, 32);
    EXPECT_FALSE(h.southern);
    EXPECT_EQ(h.west_easting % h.spacing_m, 0);
    EXPECT_EQ(h.south_northing % h.spacing_m, 0);
    // The grid fills the raster less a little at the corners, where the
    // UTM grid turns against the meridians.
    EXPECT_GT(h.columns * h.spacing_m, 20000);
    EXPECT_GT(h.rows * h.spacing_m, 31000);
    EXPECT_GT(made.no_data_posts, 0);
    ASSERT_TRUE(write_large_map(folder.file("dem.lmap"), h, made.posts, error)) << error;

    LargeMap map;
    ASSERT_EQ(open_large_map(folder.file("dem.lmap"), map), "");
    const PostCheck check = check_random_posts(map, raster, 1000);
    EXPECT_GT(check.checked, 900);
    EXPECT_EQ(check.off, 0) << "worst " << check.worst << " m";
    // The hole's centre, and the first view over the middle of the map.
    double column, row;
    grid_of_lonlat(h, 10.42, 47.3, column, row);
    EXPECT_EQ(large_map_post(map, static_cast<i32>(std::lround(column)), static_cast<i32>(std::lround(row))), 0);
    EXPECT_EQ(h.target_column, h.columns / 2);
    EXPECT_EQ(h.target_row, h.rows / 2);
    EXPECT_EQ(h.eye_column, h.target_column);
    EXPECT_EQ((h.target_row - h.eye_row) * h.spacing_m, std::lround(3000.0 / h.spacing_m) * h.spacing_m);
    EXPECT_EQ(h.eye_height_ft,
              std::lround(large_map_post(map, h.eye_column, h.eye_row) / 0.3048 + 500));
  }
}

// Tiles cut from one raster, sharing their edge pixels as elevation tiles
// do or merely touching, make the map the whole raster makes, post for post:
// the bilinear warp reads across the seam as across any other pixels.
TEST(MakeLargeMap, MosaicGivesTheMapOfTheWholeRaster) {
  ScratchFolder folder;
  write_tile(folder.file("whole.tif"), 11.0, 57.2, 300, 200);
  MadeLargeMap whole;
  std::string error;
  ASSERT_TRUE(make({folder.file("whole.tif")}, whole, error)) << error;
  const struct {
    const char* name;
    int west_columns;   // the west tile: columns 0 .. west_columns - 1
    int east_first;     // the east tile: columns east_first .. 299
  } cases[] = {{"one column in common", 151, 150}, {"touching", 150, 150}, {"ten columns in common", 160, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_tile(folder.file("west.tif"), 11.0, 57.2, c.west_columns, 200);
    write_tile(folder.file("east.tif"), 11.0 + 0.001 * c.east_first, 57.2, 300 - c.east_first, 200);
    for (const auto& order : {std::vector<std::string>{"west.tif", "east.tif"}, {"east.tif", "west.tif"}}) {
      MadeLargeMap mosaic;
      ASSERT_TRUE(make({folder.file(order[0]), folder.file(order[1])}, mosaic, error)) << error;
      EXPECT_EQ(large_map_header_bytes_of(mosaic.header), large_map_header_bytes_of(whole.header));
      ASSERT_EQ(mosaic.posts.size(), whole.posts.size());
      std::size_t differ = 0;
      for (std::size_t p = 0; p < whole.posts.size(); ++p) differ += mosaic.posts[p] != whole.posts[p];
      EXPECT_EQ(differ, 0u) << order[0];
    }
  }
}

TEST(MakeLargeMap, GapsAndDisagreementsAreReportedNotFilled) {
  ScratchFolder folder;
  auto higher = [](double lon, double lat) { return hills(lon, lat) + 100; };
  write_tile(folder.file("west.tif"), 11.0, 57.2, 150, 200);
  write_tile(folder.file("east_gap.tif"), 11.16, 57.2, 140, 200);
  write_tile(folder.file("east_higher.tif"), 11.145, 57.2, 155, 200, higher);
  write_tile(folder.file("east_half_pixel.tif"), 11.1495, 57.2, 150, 200);
  write_tile(folder.file("east_sliver.tif"), 11.1499, 57.2, 150, 200);
  write_tile(folder.file("south.tif"), 11.0, 57.0, 150, 100);
  write_tile(folder.file("feet.tif"), 11.15, 57.2, 150, 200);
  GDALDataset* feet = static_cast<GDALDataset*>(GDALOpen(folder.file("feet.tif").c_str(), GA_Update));
  feet->GetRasterBand(1)->SetUnitType("ft");
  GDALClose(feet);
  // The same ground in UTM 32N, placed east of the west tile.
  const double utm_geo[6] = {690000, 60, 0, 6346000, 0, -60};
  write_geotiff(folder.file("utm.tif"), 32632, utm_geo, 100, 100, [](double, double) { return 300.0; });
  // Tiles west and east of 180 degrees, and one in UTM 60N across it.
  write_tile(folder.file("date_west.tif"), 179.9, 11.1, 100, 100);
  write_tile(folder.file("date_east.tif"), -180.0, 11.1, 100, 100);
  const double across_geo[6] = {826000, 60, 0, 1006000, 0, -60};
  write_geotiff(folder.file("across.tif"), 32660, across_geo, 100, 100, [](double, double) { return 300.0; });
  const struct {
    const char* name;
    std::vector<std::string> rasters;
    std::string message;
  } cases[] = {
      {"a gap of ten columns", {"west.tif", "east_gap.tif"},
       "no raster covers 1"},
      {"overlap 100 m higher", {"west.tif", "east_higher.tif"},
       "overlap with different heights: "},
      {"overlap off by half a pixel", {"west.tif", "east_half_pixel.tif"},
       "overlap on pixels that do not line up"},
      {"overlap of a tenth of a pixel", {"west.tif", "east_sliver.tif"},
       "overlap on pixels that do not line up"},
      {"tiles that leave a corner empty", {"west.tif", "south.tif", "east_gap.tif"},
       ": the rasters leave a gap"},
      {"heights in feet beside metres", {"west.tif", "feet.tif"},
       "give their heights in different units ('' and 'ft')"},
      {"another frame", {"west.tif", "utm.tif"},
       "are in different frames; a mosaic takes rasters of one frame"},
      {"tiles on both sides of the antimeridian", {"date_west.tif", "date_east.tif"},
       "the rasters lie on both sides of the antimeridian (180 degrees of longitude); a large map lies on one "
       "side of it: make one of each side"},
      {"a raster across the antimeridian", {"across.tif"},
       "across.tif' reaches across the antimeridian (180 degrees of longitude); a large map lies on one side"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> paths;
    for (const std::string& name : c.rasters) paths.push_back(folder.file(name));
    MadeLargeMap made;
    std::string error;
    EXPECT_FALSE(make(paths, made, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // The overlap names both rasters, the two heights and how many pixels.
  MadeLargeMap made;
  std::string error;
  ASSERT_FALSE(make({folder.file("west.tif"), folder.file("east_higher.tif")}, made, error));
  EXPECT_NE(error.find("rasters '" + folder.file("west.tif") + "' and '" + folder.file("east_higher.tif") + "'"),
            std::string::npos) << error;
  EXPECT_NE(error.find(", 1000 pixels in all"), std::string::npos) << error;
}

namespace {
struct BadCase {
  const char* name;
  std::string arguments;  // after the program's name, run in the row's folder
  int status;
  std::string message;    // somewhere in the standard error; "" for none
  std::string written = "";  // the one file the row may create or replace
};
}  // namespace

TEST(MakeLargeMapProgram, BadInputIsRefusedAndNothingIsLost) {
  ScratchFolder fixture;
  write_tile(fixture.file("dem.tif"), 9.95, 47.05, 100, 100);
  write_tile(fixture.file("dem2.tif"), 10.05, 47.05, 100, 100);
  write_tile(fixture.file("furlong.tif"), 9.95, 47.05, 100, 100);
  {
    GDALDataset* d = static_cast<GDALDataset*>(GDALOpen(fixture.file("furlong.tif").c_str(), GA_Update));
    d->GetRasterBand(1)->SetUnitType("furlong");
    GDALClose(d);
  }
  write_tile(fixture.file("holes.tif"), 9.95, 47.05, 100, 100,
             [](double lon, double lat) { return lon < 9.99 && lat < 46.99 ? 100.0 : -9999.0; }, true);
  write_tile(fixture.file("high.tif"), 9.95, 47.05, 100, 100,
             [](double lon, double) { return lon > 10.04 ? 40000.0 : 100.0; });
  write_tile(fixture.file("wide.tif"), 9.9, 47.15, 200, 250);
  write_tile(fixture.file("deep.tif"), 9.95, 47.05, 100, 100,
             [](double lon, double) { return lon > 10.04 ? -33000.0 : 100.0; });
  fixture.write("notes.txt", "my notes, not a large map\n");
  {
    MadeLargeMap made;
    std::string error;
    if (!make({fixture.file("dem.tif")}, made, error) ||
        !write_large_map(fixture.file("old.lmap"), made.header, made.posts, error))
      ADD_FAILURE() << error;
    MapRequest rq;
    rq.raster_path = fixture.file("dem.tif");
    rq.centre_lon = 10;
    rq.centre_lat = 47;
    rq.nx = rq.ny = 40;
    MadeMap small;
    if (!make_map(rq, small, error) || !write_map_data_file(fixture.file("old.map"), small.header, small.posts, error))
      ADD_FAILURE() << error;
  }
  const BadCase cases[] = {
      {"made", "--large dem.tif new.lmap", 0, "", "new.lmap"},
      {"a mosaic, options anywhere", "dem.tif --large dem2.tif --spacing 200 new.lmap", 0, "", "new.lmap"},
      {"an older large map replaced", "--large dem.tif old.lmap", 0, "", "old.lmap"},
      {"inside a box", "--large --box 9.96 46.96 10.04 47.04 dem.tif new.lmap", 0, "", "new.lmap"},
      // The output over an input, or over what is not a large map.
      {"raster given as the output", "--large dem.tif dem.tif", 1,
       "refusing to write the large map 'dem.tif' over the input 'dem.tif'"},
      {"second raster given as the output", "--large dem.tif dem2.tif dem2.tif", 1,
       "over the input 'dem2.tif'"},
      {"output a hard link to a raster", "--large dem.tif dem2.tif hard.tif", 1, "over the input 'dem.tif'"},
      {"over notes", "--large dem.tif notes.txt", 1,
       "'notes.txt' exists and is not a large map; give --force to replace it"},
      {"over notes, forced", "--force --large dem.tif notes.txt", 0, "", "notes.txt"},
      {"over a map data file", "--large dem.tif old.map", 1, "'old.map' exists and is not a large map"},
      {"over a folder", "--large dem.tif folder", 1, "'folder' exists and is not a regular file"},
      {"over a FIFO", "--force --large dem.tif fifo", 1, "'fifo' exists and is not a regular file"},
      {"raster a FIFO", "--large fifo new.lmap", 1, "raster 'fifo' is not a regular file"},
      {"raster missing", "--large none.tif new.lmap", 1, "cannot read raster 'none.tif'"},
      {"raster not a raster", "--large notes.txt new.lmap", 1, "cannot read raster 'notes.txt'"},
      // Units, no data, heights the posts cannot hold.
      {"unknown unit", "--large furlong.tif new.lmap", 1,
       "gives its heights in 'furlong', a unit not known here; give --z-unit"},
      {"unknown unit told", "--z-unit m --large furlong.tif new.lmap", 0, "", "new.lmap"},
      {"mostly no data", "--large holes.tif new.lmap", 1, "% of the posts have no data (more than 20 %)"},
      {"mostly no data allowed", "--large --allow-nodata holes.tif new.lmap", 0, "", "new.lmap"},
      {"a height past 32767 m", "--large high.tif new.lmap", 1,
       " m at the post at column "},
      {"a height below -32768 m", "--large deep.tif new.lmap", 1, "is outside the posts' range of -32768 to 32767 m"},
      // Spacing, box and sizes.
      {"spacing 0", "--large --spacing 0 dem.tif new.lmap", 1, "a post spacing of 0 m: 1 to 1000 m allowed"},
      {"spacing negative", "--large --spacing -30 dem.tif new.lmap", 1, "a post spacing of -30 m"},
      {"spacing 1001", "--large --spacing 1001 dem.tif new.lmap", 1, "a post spacing of 1001 m"},
      {"spacing not whole", "--large --spacing 30.5 dem.tif new.lmap", 2, "usage:"},
      {"more posts than a side holds", "--large --spacing 1 wide.tif new.lmap", 1,
       "the area does not fit: it holds 14843 x 27588 posts 1 m apart, 2 to 16384 a side allowed"},
      {"box past the raster", "--large --box 9.9 46.96 10.04 47.04 dem.tif new.lmap", 1,
       "the box reaches past the rasters or they leave a gap"},
      {"box inside out", "--large --box 10.04 46.96 9.96 47.04 dem.tif new.lmap", 1, "the box needs west < east"},
      {"box round the globe", "--large --box -180 -60 180 60 dem.tif new.lmap", 1,
       "the area reaches 90 degrees of longitude or more from the central meridian of UTM zone 31 (3 degrees east)"},
      {"no large map named", "--large dem.tif", 2, "usage:"},
      {"--large twice", "--large --large dem.tif new.lmap", 2, "usage:"},
      {"box short of numbers", "--large dem.tif new.lmap --box 1 2 3", 2, "usage:"},
      {"spacing without its number", "--large dem.tif new.lmap --spacing", 2, "usage:"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    for (const auto& [name, bytes] : snapshot(fixture)) folder.write(name, bytes);
    ASSERT_EQ(link(folder.file("dem.tif").c_str(), folder.file("hard.tif").c_str()), 0);
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.file("folder").c_str(), 0700), 0);
    const auto before = snapshot(folder);
    std::string err;
    EXPECT_EQ(run_program("cd " + folder.path + " && " + MKMAP_PROGRAM + " " + c.arguments, folder, err),
              c.status);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    if (c.status == 1) {
      EXPECT_EQ(err.rfind("ridgeview-mkmap: ", 0), 0u) << err;
    }
    const auto after = snapshot(folder);
    for (const auto& [name, bytes] : before)
      if (name != c.written) {
        EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name;
      }
    for (const auto& [name, bytes] : after)
      EXPECT_TRUE(before.count(name) || name == c.written) << "left behind: " << name;
    if (!c.written.empty()) {
      EXPECT_TRUE(is_large_map_file(folder.file(c.written))) << c.written;
    }
  }
}
