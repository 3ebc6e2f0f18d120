// Large maps from a real elevation tile, N57E011.hgt (1,201 x 1,201 posts
// at 3 arc-seconds, coast and skerries west of Sweden, at the east edge of
// UTM zone 32), fetched once by tools/tests/fetch_srtm_tile: the posts
// against GDAL's bilinear values, and the tile cut in two and joined again.
#include <gdal_utils.h>
#include <gtest/gtest.h>

#include "common/large_map_file.h"
#include "mkmap/make_large_map.h"
#include "support/session_runner.h"
#include "tests/geo_fixture.h"
#include "tests/large_map_check.h"

namespace {
const std::string source_dir = RIDGEVIEW_SOURCE_DIR;

// The tile's path, fetched at the first call (into the tests' folder of
// the build); "" with a failure when it cannot be had.
std::string tile() {
  static const std::string path = [] {
    ScratchFolder folder;
    std::string err;
    const int status = run_program(source_dir + "/tools/tests/fetch_srtm_tile test-data", folder, err);
    if (status != 0) {
      ADD_FAILURE() << "cannot fetch the SRTM tile (" << status << "): " << err;
      return std::string();
    }
    return std::string("test-data/N57E011.hgt");
  }();
  return path;
}

bool make(const std::vector<std::string>& rasters, MadeLargeMap& made, std::string& error) {
  LargeMapRequest rq;
  rq.raster_paths = rasters;
  return make_large_map(rq, made, error);
}

// Columns first .. first + width - 1 of the tile, as a GeoTIFF of its own.
void cut(const std::string& from, const std::string& to, int first, int width) {
  GDALAllRegister();
  GDALDatasetH source = GDALOpen(from.c_str(), GA_ReadOnly);
  ASSERT_NE(source, nullptr);
  const std::string x = std::to_string(first), w = std::to_string(width);
  const char* args[] = {"-of", "GTiff", "-srcwin", x.c_str(), "0", w.c_str(), "1201", nullptr};
  GDALTranslateOptions* options = GDALTranslateOptionsNew(const_cast<char**>(args), nullptr);
  GDALDatasetH result = GDALTranslate(to.c_str(), source, options, nullptr);
  GDALTranslateOptionsFree(options);
  ASSERT_NE(result, nullptr);
  GDALClose(result);
  GDALClose(source);
}
}  // namespace

TEST(RealTile, PostsAreTheTilesBilinearValues) {
  const std::string hgt = tile();
  ASSERT_FALSE(hgt.empty());
  ScratchFolder folder;
  MadeLargeMap made;
  std::string error;
  ASSERT_TRUE(make({hgt}, made, error)) << error;
  const LargeMapHeader& h = made.header;
  // 3 arc-seconds are 92.6 m north to south and 50.3 m east to west here.
  EXPECT_EQ(h.spacing_m, 68);
  EXPECT_EQ(h.zone, 32);
  EXPECT_FALSE(h.southern);
  EXPECT_EQ(h.columns, 821);
  EXPECT_EQ(h.rows, 1606);
  ASSERT_TRUE(write_large_map(folder.file("coast.lmap"), h, made.posts, error)) << error;
  LargeMap map;
  ASSERT_EQ(open_large_map(folder.file("coast.lmap"), map), "");
  const GeoRaster raster = read_geo_raster(hgt);
  const PostCheck check = check_random_posts(map, raster, 1000);
  EXPECT_EQ(check.checked, 1000);
  EXPECT_EQ(check.off, 0) << "worst " << check.worst << " m";
  EXPECT_EQ(check.sea_wrong, 0);
  // Land and sea both: most of it is sea, and the land rises to some 160 m.
  i16 highest = 0;
  long long land = 0;
  for (i32 i = 0; i < h.columns; ++i)
    for (i32 k = 0; k < h.rows; ++k) {
      highest = std::max(highest, large_map_post(map, i, k));
      land += large_map_post(map, i, k) > 0;
    }
  EXPECT_GT(highest, 140);
  EXPECT_LE(highest, 163);
  EXPECT_GT(land, 100000);
  EXPECT_LT(land, 400000);
}

// The tile cut into a west and an east part that share a column, as
// neighbouring tiles do, gives the map of the whole tile post for post.
TEST(RealTile, CutAndJoinedGivesTheSameMap) {
  const std::string hgt = tile();
  ASSERT_FALSE(hgt.empty());
  ScratchFolder folder;
  cut(hgt, folder.file("west.tif"), 0, 601);
  cut(hgt, folder.file("east.tif"), 600, 601);
  MadeLargeMap whole, joined;
  std::string error;
  ASSERT_TRUE(make({hgt}, whole, error)) << error;
  ASSERT_TRUE(make({folder.file("west.tif"), folder.file("east.tif")}, joined, error)) << error;
  EXPECT_EQ(large_map_header_bytes_of(joined.header), large_map_header_bytes_of(whole.header));
  EXPECT_TRUE(joined.posts == whole.posts);
}
