// The bundled example's whole source DEM (403 x 344 posts at 3 arc-seconds,
// about 30 x 32 km) as a large map: converted by the example's own script
// to a GeoTIFF and by ridgeview-mkmap --large to posts that are its bilinear
// values. Needs the source archive and the script's Python modules
// (scripts/deps test).
#include <gtest/gtest.h>

#include "common/large_map_file.h"
#include "support/session_runner.h"
#include "tests/geo_fixture.h"
#include "tests/large_map_check.h"

TEST(ExampleLargeMap, WholeSourceDemBecomesALargeMap) {
  ScratchFolder folder;
  std::string err;
  ASSERT_TRUE(make_example_large_map(folder, err)) << err;
  LargeMap map;
  ASSERT_EQ(open_large_map(folder.file("jacksboro.lmap"), map), "");
  const LargeMapHeader& h = map.header;
  EXPECT_EQ(h.zone, 16);
  EXPECT_FALSE(h.southern);
  EXPECT_EQ(h.spacing_m, 83);  // 92.6 m by 74.6 m pixels
  // All of the DEM but slivers at its edges, where the UTM grid turns
  // against the meridians.
  EXPECT_GT(h.columns * h.spacing_m, 29000);
  EXPECT_GT(h.rows * h.spacing_m, 30500);
  const PostCheck check = check_random_posts(map, read_geo_raster(folder.file("jacksboro.tif")), 1000);
  EXPECT_EQ(check.checked, 1000);
  EXPECT_EQ(check.off, 0) << "worst " << check.worst << " m";
}
