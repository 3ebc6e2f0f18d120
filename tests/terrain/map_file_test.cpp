// Map data file loading end to end: sizes and limits, short files, the grid
// in the region and error 6 at its end.
#include <gtest/gtest.h>

#include "support/map_fixture.h"
#include "support/session_runner.h"

namespace {
const char* prompts = "ridgeview terrain viewer\ngive map data file name:give trail data file name:"
                      "can't open , no trails will be shown.\n";

struct LoadCase {
  const char* name;
  std::int32_t x_span, y_span;  // x_last - x_first, y_last - y_first
  int drop_bytes;               // bytes cut from the end of the whole file
  int extra_bytes;              // bytes appended after the grid
  int status;
  const char* tail;             // expected console text after the prompts
};

// The file's posts, nx x ny from the spans: fixture values i * 1000 + k.
std::string fixture_file(const LoadCase& c) {
  MapFixture m = flat_map(2, 2);
  m.x_first = 1000;
  m.x_last = 1000 + c.x_span;
  m.y_first = -500;
  m.y_last = -500 + c.y_span;
  const int nx = c.x_span / 30 + 1, ny = c.y_span / 30 + 1;
  m.posts.clear();
  for (int i = 0; nx > 0 && ny > 0 && nx <= 400 && ny <= 400 && i < nx; ++i)
    for (int k = 0; k < ny; ++k) m.posts.push_back(static_cast<std::int16_t>(i * 1000 - k));
  std::string bytes = m.bytes();
  bytes.resize(bytes.size() - static_cast<std::size_t>(c.drop_bytes));
  bytes.append(static_cast<std::size_t>(c.extra_bytes), '\x7f');
  return bytes;
}
}  // namespace

TEST(LoadMapFile, SizesLimitsAndShortFiles) {
  const LoadCase cases[] = {
      {"400 x 400 loads", 399 * 30, 399 * 30, 0, 0, 0,
       "nx=400   ny=400\nreading map data file map\n"},
      {"401 rows refused", 30, 400 * 30, 0, 0, 2,
       "nx=2   ny=401\nny YD 401 400\nerror # 2, press enter to exit"},
      {"401 columns refused", 400 * 30, 30, 0, 0, 3,
       "nx=401   ny=2\nnx YD 401 400\nerror # 3, press enter to exit"},
      {"both too large: rows first", 500 * 30, 500 * 30, 0, 0, 2,
       "nx=501   ny=501\nny YD 501 400\nerror # 2, press enter to exit"},
      {"negative x span", -60, 30, 0, 0, 3,
       "nx=-1   ny=2\nnx YD -1 400\nerror # 3, press enter to exit"},
      {"negative y span", 30, -90, 0, 0, 2,
       "nx=2   ny=-2\nny YD -2 400\nerror # 2, press enter to exit"},
      {"span not a multiple of 30", 95, 30, 0, 0, 0,
       "nx=4   ny=2\nreading map data file map\n"},
      {"extra bytes after the grid", 60, 60, 0, 7, 0,
       "nx=3   ny=3\nreading map data file map\n"},
      {"ends inside record 2", 90, 60, 9, 0, 4,
       "nx=4   ny=3\nreading map data file map\n\n i k ny 2 1 3\n\nerror # 4, press enter to exit"},
      {"ends after record 3 of 4", 90, 60, 6, 0, 4,
       "nx=4   ny=3\nreading map data file map\n\n i k ny 3 0 3\n\nerror # 4, press enter to exit"},
      {"empty grid", -40, 30, 0, 0, 0, "nx=0   ny=2\nreading map data file map\n"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRun r;
    r.folder.write("map", fixture_file(c));
    r.run({"map", "", "sh"});
    EXPECT_EQ(r.status, c.status);
    const std::string& out = r.console.output;
    ASSERT_EQ(out.rfind(prompts, 0), 0u) << out;
    EXPECT_EQ(out.substr(std::string(prompts).size(), std::string(c.tail).size()), c.tail);
    if (c.status != 0) {
      EXPECT_EQ(out.size(), std::string(prompts).size() + std::string(c.tail).size());
    }
    EXPECT_TRUE(r.folder.exists("psout"));
    EXPECT_EQ(r.psout(), "");
  }
}

TEST(LoadMapFile, HeaderCutShortReadsZeroFields) {
  // The header ends after x_first and half of x_last: x_last reads as zero,
  // so x_first 90 and x_last 0 give nx = -2, refused with error 3; y reads
  // as zero throughout, ny = 1.
  MapFixture m = flat_map(4, 4);
  m.x_first = 90;
  SessionRun r;
  r.folder.write("map", m.header_bytes().substr(0, 6));
  r.run({"map", ""});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.console.output.find("nx=-2   ny=1\nnx YD -2 400"), std::string::npos);
}

TEST(LoadMapFile, HeaderOnlyEndsInRecordZero) {
  SessionRun r;
  r.folder.write("map", flat_map(3, 3).header_bytes());
  r.run({"map", ""});
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.console.output.find("\n i k ny 0 0 3\n"), std::string::npos);
}

TEST(LoadMapFile, PostsLandInTheRegion) {
  MapFixture m = flat_map(3, 2);
  m.posts = {5, -7, 300, 32767, -32768, 1};
  SessionRun r;
  r.folder.write("map", m.bytes());
  r.run({"map", ""});
  ASSERT_EQ(r.status, 0);
  const Session& s = r.session;
  const int expected[3][2] = {{5, -7}, {300, 32767}, {-32768, 1}};
  for (i16 i = 0; i < 3; ++i)
    for (i16 k = 0; k < 2; ++k) EXPECT_EQ(grid_get(s.arena, s.map, i, k), expected[i][k]) << i << "," << k;
  EXPECT_EQ(s.grid.grid_last, s.arena.arena_base + 2 * 5);
  EXPECT_EQ(s.map.area_x_max, 6.0);
  EXPECT_EQ(s.view.view_z_feet, 2000.0);
}

TEST(LoadMapFile, GridFillsTheRegionToItsLastByte) {
  // A smaller region: the post whose last byte is the region's last byte
  // fits, one more does not.
  struct Case {
    int capacity;
    int status;
  } cases[] = {{2 * 9, 0}, {2 * 9 - 1, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    SessionRun r;
    r.folder.write("map", flat_map(3, 3).bytes());
    r.session.arena.arena_end = r.session.arena.arena_base + c.capacity;
    r.run({"map", ""});
    EXPECT_EQ(r.status, c.status);
    if (c.status == 6) {
      EXPECT_NE(r.console.output.find("reading map data file map\n\nthere is not enough memory\n\nerror # 6"),
                std::string::npos);
    }
  }
}
