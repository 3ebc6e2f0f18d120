// The ray sweep on two real maps made into large maps: the bundled
// example's whole source DEM (by the example's script and ridgeview-mkmap
// --large) and the SRTM tile N57E011 (fetched by tools/tests/fetch_srtm_tile),
// each read back into a height field; from several eyes, with and without
// the Earth's curvature, against the exact visibility, which is
// line_of_sight post by post.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/large_map_file.h"
#include "mkmap/make_large_map.h"
#include "support/session_runner.h"
#include "terrain/earth_curvature.h"
#include "tests/geo_fixture.h"
#include "tests/large_map_check.h"
#include "terrain/large_map_field.h"
#include "view/visibility_sweep.h"

namespace {
const std::string source_dir = RIDGEVIEW_SOURCE_DIR;

// Opens a large map and reads it into f, checking the copy against the
// file at the corners and a post inside.
void read_large_map(const std::string& path, HeightField& f) {
  LargeMap map;
  ASSERT_EQ(open_large_map(path, map), "");
  fill_height_field_from_large_map(f, map);
  const LargeMapHeader& h = map.header;
  ASSERT_EQ(f.nx, h.columns);
  ASSERT_EQ(f.ny, h.rows);
  EXPECT_EQ(f.post_spacing, h.spacing_m);
  const int columns[] = {0, h.columns - 1, h.columns / 3}, rows[] = {0, h.rows - 1, h.rows / 5};
  for (int column : columns)
    for (int row : rows) EXPECT_EQ(post_height(f, column, row), large_map_post(map, column, row)) << column << "," << row;
}

// The highest post of the field, as a place.
SightPoint highest_post(const HeightField& f) {
  const auto at = std::max_element(f.heights.begin(), f.heights.end()) - f.heights.begin();
  return {static_cast<double>(at % f.nx), static_cast<double>(at / f.nx), static_cast<double>(f.heights[at])};
}

// An eye `above` metres over the ground at the given share of the map.
SightPoint eye_over(const HeightField& f, double east, double north, double above) {
  const int column = static_cast<int>(east * (f.nx - 1)), row = static_cast<int>(north * (f.ny - 1));
  return {column + 0.3, row + 0.6, post_height(f, column, row) + above};
}

void expect_agreement(const HeightField& f, const SightPoint& eye, double curvature) {
  VisibilityRaster swept, exact;
  compute_visibility_sweep(f, eye, swept, curvature);
  compute_visibility(f, eye, exact, curvature);
  long differing = 0, seen = 0;
  for (std::size_t k = 0; k < exact.visible.size(); ++k) {
    differing += swept.visible[k] != exact.visible[k];
    seen += exact.visible[k];
  }
  const double posts = static_cast<double>(exact.visible.size());
  EXPECT_LE(differing, 0.005 * posts) << differing << " of " << posts << " posts differ";
  // Not a degenerate view: something seen and something hidden.
  EXPECT_GT(seen, 0);
  EXPECT_LT(seen, exact.visible.size());
}

void expect_agreement_from(const HeightField& f, const std::vector<std::pair<const char*, SightPoint>>& eyes) {
  for (const auto& [name, eye] : eyes) {
    for (double k : {1.0, 0.13}) {
      SCOPED_TRACE(std::string(name) + (k == 1 ? ", flat" : ", curved"));
      expect_agreement(f, eye, curvature_coefficient(k));
    }
  }
}
}  // namespace

TEST(RealVisibility, WholeSourceDemOfTheExample) {
  ScratchFolder folder;
  std::string err;
  ASSERT_TRUE(make_example_large_map(folder, err)) << err;
  HeightField f;
  read_large_map(folder.file("jacksboro.lmap"), f);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  SightPoint summit = highest_post(f);
  summit.height += 2;
  expect_agreement_from(f, {{"on the highest post", summit},
                            {"standing in the middle", eye_over(f, 0.5, 0.5, 2)},
                            {"high over the south-west", eye_over(f, 0.2, 0.15, 300)},
                            {"in a valley in the north-east", eye_over(f, 0.8, 0.75, 10)}});
}

TEST(RealVisibility, SrtmTileOfTheSwedishCoast) {
  ScratchFolder folder;
  std::string err;
  ASSERT_EQ(run_program(source_dir + "/tools/tests/fetch_srtm_tile test-data", folder, err), 0) << err;
  LargeMapRequest rq;
  rq.raster_paths = {"test-data/N57E011.hgt"};
  MadeLargeMap made;
  ASSERT_TRUE(make_large_map(rq, made, err)) << err;
  ASSERT_TRUE(write_large_map(folder.file("coast.lmap"), made.header, made.posts, err)) << err;
  HeightField f;
  read_large_map(folder.file("coast.lmap"), f);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  SightPoint summit = highest_post(f);
  summit.height += 2;
  expect_agreement_from(f, {{"on the highest post", summit},
                            {"on the coast's land", eye_over(f, 0.8, 0.5, 20)},
                            {"out at sea, a mast", eye_over(f, 0.1, 0.4, 30)},
                            {"high over the north", eye_over(f, 0.5, 0.9, 500)}});
}
