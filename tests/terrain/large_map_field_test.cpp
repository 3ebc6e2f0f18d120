// A large map's posts as a height field: every post at its column and row
// (the file holds columns, the field rows), the spacing and the range, on
// the small fixture and on a map that spans several blocks of the copy
// without filling the last.
#include "terrain/large_map_field.h"

#include <gtest/gtest.h>

#include "support/large_map_fixture.h"
#include "support/session_runner.h"

namespace {
std::int16_t sloping(std::uint32_t column, std::uint32_t row) {
  return static_cast<std::int16_t>(static_cast<int>(column) * 200 - static_cast<int>(row) * 3 - 50);
}
}  // namespace

TEST(LargeMapField, EveryPostAtItsColumnAndRow) {
  LargeMapFixture small;
  small.spacing_m = 68;
  LargeMapFixture blocks = large_map_of(70, 131, sloping);
  struct Case {
    const char* name;
    const LargeMapFixture& map;
    int lowest, highest;
  } cases[] = {
      {"three by two, a negative post", small, -2, 0x1234},
      {"70 by 131", blocks, sloping(0, 130), sloping(69, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.write("map.lmap", c.map.bytes());
    LargeMap map;
    ASSERT_EQ(open_large_map(folder.file("map.lmap"), map), "");
    HeightField f;
    fill_height_field_from_large_map(f, map);
    ASSERT_EQ(f.nx, static_cast<int>(c.map.columns));
    ASSERT_EQ(f.ny, static_cast<int>(c.map.rows));
    EXPECT_EQ(f.post_spacing, c.map.spacing_m);
    EXPECT_EQ(f.lowest, c.lowest);
    EXPECT_EQ(f.highest, c.highest);
    for (int column = 0; column < f.nx; ++column) {
      for (int row = 0; row < f.ny; ++row) {
        ASSERT_EQ(post_height(f, column, row), c.map.posts[static_cast<std::size_t>(column) * c.map.rows +
                                                           static_cast<std::size_t>(row)])
            << column << "," << row;
      }
    }
  }
}
