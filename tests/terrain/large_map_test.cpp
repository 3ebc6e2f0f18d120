// Large map reading: the header checks as a table of hand-built files, the
// posts in their order and byte order, the first-bytes test against map
// data files, and opening files that are not what they seem.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "support/large_map_fixture.h"
#include "support/map_fixture.h"
#include "support/session_runner.h"
#include "terrain/large_map.h"

namespace {
std::string check(const std::string& bytes, LargeMapHeader& h) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  return read_large_map_header(data, bytes.size(), bytes.size(), "big.lmap", h);
}

// `expected` is "" for no message, else a part of the message.
void expect_message(const std::string& message, const char* expected) {
  if (*expected == '\0')
    EXPECT_EQ(message, "");
  else
    EXPECT_NE(message.find(expected), std::string::npos) << message;
}

struct HeaderCase {
  const char* name;
  std::function<void(LargeMapFixture&)> change;
  std::function<void(std::string&)> cut;  // applied to the file's bytes after the change
  const char* message;                    // "" when the file is sound
};
}  // namespace

TEST(LargeMapHeader, RefusesWhatIsWrongAndNamesTheFile) {
  auto none = [](LargeMapFixture&) {};
  auto whole = [](std::string&) {};
  const std::string wide(16384 * 2, '\0');
  const HeaderCase cases[] = {
      {"sound 3 x 2", none, whole, ""},
      {"longer header, posts behind it", [](LargeMapFixture& m) { m.header_bytes = 64; }, whole, ""},
      {"16,384 columns allowed",
       [](LargeMapFixture& m) {
         m.columns = 16384;
         m.posts.assign(16384 * 2, 5);
       },
       whole, ""},
      {"southern frame across the equator",
       [](LargeMapFixture& m) {
         m.hemisphere = 'S';
         m.south_northing = 9999990;
       },
       whole, ""},
      {"empty file", none, [](std::string& b) { b.clear(); },
       "large map 'big.lmap' is truncated: 0 bytes, shorter than its header of 56"},
      {"one byte", none, [](std::string& b) { b.resize(1); },
       "large map 'big.lmap' is truncated: 1 byte, shorter than its header of 56"},
      {"ends inside the first bytes", none, [](std::string& b) { b.resize(5); },
       "large map 'big.lmap' is truncated: 5 bytes, shorter than its header of 56"},
      {"ends inside the header", none, [](std::string& b) { b.resize(40); },
       "large map 'big.lmap' is truncated: 40 bytes, shorter than its header of 56"},
      {"one post byte missing", none, [](std::string& b) { b.pop_back(); },
       "large map 'big.lmap' is truncated: 67 bytes, where its header and its 3 x 2 posts take 68"},
      {"one byte too many", none, [](std::string& b) { b.push_back('\0'); },
       "large map 'big.lmap' is too long: 69 bytes, where its header and its 3 x 2 posts take 68"},
      {"rows announced past the posts", [](LargeMapFixture& m) { m.rows = 3; }, whole,
       "is truncated: 68 bytes, where its header and its 3 x 3 posts take 74"},
      {"header said longer than the file", none, [](std::string& b) { b.replace(8, 4, "\xF0\xFF\xFF\xFF"); },
       "is truncated: 68 bytes, where its header and its 3 x 2 posts take 4,294,967,292"},
      {"header said shorter than its fields", [](LargeMapFixture& m) { m.header_bytes = 40; }, whole,
       "large map 'big.lmap' gives its header as 40 bytes: it takes at least 56"},
      {"one column", [](LargeMapFixture& m) { m.columns = 1; }, whole,
       "large map 'big.lmap' has 1 columns of posts: 2 to 16,384 allowed"},
      {"16,385 rows", [](LargeMapFixture& m) { m.rows = 16385; }, whole,
       "has 16,385 rows of posts: 2 to 16,384 allowed"},
      {"columns past the signed range", [](LargeMapFixture& m) { m.columns = 0xFFFFFFFFu; }, whole,
       "has 4,294,967,295 columns of posts"},
      {"spacing 0", [](LargeMapFixture& m) { m.spacing_m = 0; }, whole,
       "large map 'big.lmap' has a post spacing of 0 m: 1 to 1,000 m allowed"},
      {"spacing negative", [](LargeMapFixture& m) { m.spacing_m = -30; }, whole,
       "has a post spacing of -30 m: 1 to 1,000 m allowed"},
      {"spacing 1,001 m", [](LargeMapFixture& m) { m.spacing_m = 1001; }, whole,
       "has a post spacing of 1,001 m"},
      {"zone 0", [](LargeMapFixture& m) { m.zone = 0; }, whole,
       "large map 'big.lmap' is in UTM zone 0: 1 to 60 allowed"},
      {"zone 61", [](LargeMapFixture& m) { m.zone = 61; }, whole, "is in UTM zone 61: 1 to 60 allowed"},
      {"hemisphere neither N nor S", [](LargeMapFixture& m) { m.hemisphere = 'n'; }, whole,
       "has hemisphere byte 110: 'N' or 'S' allowed"},
      {"east of where the series holds", [](LargeMapFixture& m) { m.west_easting = 1499950; }, whole,
       "reaches from easting 1,499,950 to 1,500,010 m: its grid lies within 1,000 km"},
      {"west of it", [](LargeMapFixture& m) { m.west_easting = -500001; }, whole,
       "reaches from easting -500,001 to"},
      {"near the pole", [](LargeMapFixture& m) { m.south_northing = 9499990; }, whole,
       "reaches from northing 9,499,990 to 9,500,020 m: its grid lies within 9,500 km of the equator"},
      {"southern frame near the pole", [](LargeMapFixture& m) {
         m.hemisphere = 'S';
         m.south_northing = 499999;
       },
       whole, "reaches from northing 499,999 to"},
      {"zone 60 straddling 180 degrees east",
       [](LargeMapFixture& m) {
         m.zone = 60;
         m.west_easting = 829500;
         m.spacing_m = 1000;
         m.south_northing = 1000000;
       },
       whole, "reaches across the antimeridian: its corners lie at longitudes 179.9968 to 180.0150 degrees east"},
      {"zone 1 reaching past 180 degrees west",
       [](LargeMapFixture& m) {
         m.zone = 1;
         m.west_easting = 100000;
         m.hemisphere = 'S';
       },
       whole, "reaches across the antimeridian: its corners lie at longitudes -18"},
      {"zone 60 up to the antimeridian",
       [](LargeMapFixture& m) {
         m.zone = 60;
         m.west_easting = 826000;
         m.spacing_m = 1000;
         m.south_northing = 1000000;
       },
       whole, ""},
      {"target off the grid", [](LargeMapFixture& m) { m.target_column = 3; }, whole,
       "large map 'big.lmap' puts its first target at column 3, row 1, off its grid"},
      {"eye off the grid", [](LargeMapFixture& m) { m.eye_row = -1; }, whole,
       "puts its first eye at column 1, row -1, off its grid"},
      {"other first bytes", [](LargeMapFixture& m) { m.magic[6] = '2'; }, whole,
       "'big.lmap' is not a large map: it does not begin with the large map's first bytes"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    LargeMapFixture m;
    c.change(m);
    std::string bytes = m.bytes();
    c.cut(bytes);
    LargeMapHeader h;
    expect_message(check(bytes, h), c.message);
  }
}

TEST(LargeMapHeader, FieldsComeFromTheirOffsets) {
  LargeMapFixture m;
  m.header_bytes = 60;
  m.hemisphere = 'S';
  m.zone = 60;
  m.west_easting = -12345;
  m.south_northing = 7654321;
  m.target_column = 2;
  m.target_row = 0;
  m.eye_column = 0;
  m.eye_row = 1;
  m.eye_height_ft = -70000;
  m.spacing_m = 1000;
  LargeMapHeader h;
  ASSERT_EQ(check(m.bytes(), h), "");
  EXPECT_EQ(h.header_bytes, 60u);
  EXPECT_EQ(h.columns, 3);
  EXPECT_EQ(h.rows, 2);
  EXPECT_EQ(h.spacing_m, 1000);
  EXPECT_EQ(h.zone, 60);
  EXPECT_TRUE(h.southern);
  EXPECT_EQ(h.west_easting, -12345);
  EXPECT_EQ(h.south_northing, 7654321);
  EXPECT_EQ(h.target_column, 2);
  EXPECT_EQ(h.target_row, 0);
  EXPECT_EQ(h.eye_column, 0);
  EXPECT_EQ(h.eye_row, 1);
  EXPECT_EQ(h.eye_height_ft, -70000);
}

// Map data files of every size the viewer loads begin otherwise, the
// bundled example among them; a large map is known from its eight bytes.
TEST(LargeMapFirstBytes, TellALargeMapFromAMapDataFile) {
  ScratchFolder folder;
  const struct {
    const char* name;
    std::string bytes;
    bool large;
  } cases[] = {
      {"large map", LargeMapFixture{}.bytes(), true},
      {"its first eight bytes alone", LargeMapFixture{}.bytes().substr(0, 8), true},
      {"a file of seven of them, cut short", LargeMapFixture{}.bytes().substr(0, 7), true},
      {"a file of the first of them", "R", true},
      {"a file of three bytes, the third another", "RVX", false},
      {"2 x 2 map data file", flat_map(2, 2).bytes(), false},
      {"400 x 400 map data file", flat_map(400, 400).bytes(), false},
      {"the bundled example", file_bytes(std::string(RIDGEVIEW_SOURCE_DIR) + "/examples/jacksboro.map"),
       false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(starts_as_large_map(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
              c.large);
  }
}

// The posts as the file holds them: column after column, south to north,
// low byte first; a longer header moves them back.
TEST(OpenLargeMap, PostsInTheirOrderAndByteOrder) {
  for (std::uint32_t header_bytes : {56u, 72u}) {
    SCOPED_TRACE(header_bytes);
    ScratchFolder folder;
    LargeMapFixture m;
    m.header_bytes = header_bytes;
    m.posts = {100, -2, 0x1234, 300, -32768, 32767};
    folder.write("big.lmap", m.bytes());
    LargeMap map;
    ASSERT_EQ(open_large_map(folder.file("big.lmap"), map), "");
    EXPECT_EQ(map.header.columns, 3);
    const i16 expected[3][2] = {{100, -2}, {0x1234, 300}, {-32768, 32767}};
    for (i32 i = 0; i < 3; ++i)
      for (i32 k = 0; k < 2; ++k) EXPECT_EQ(large_map_post(map, i, k), expected[i][k]) << i << " " << k;
    // A moved map keeps its mapping; the one moved from holds none.
    LargeMap moved = std::move(map);
    EXPECT_EQ(large_map_post(moved, 2, 1), 32767);
    EXPECT_EQ(map.posts, nullptr);
  }
}

TEST(OpenLargeMap, RefusesWhatIsNotARegularLargeMap) {
  ScratchFolder folder;
  folder.write("map", flat_map(2, 2).bytes());
  folder.write("short.lmap", LargeMapFixture{}.bytes().substr(0, 60));
  ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.file("folder").c_str(), 0700), 0);
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {folder.file("map"), "'" + folder.file("map") + "' is not a large map"},
      {folder.file("short.lmap"), "large map '" + folder.file("short.lmap") + "' is truncated: 60 bytes"},
      {folder.file("fifo"), "large map '" + folder.file("fifo") + "' is not a regular file"},
      {folder.file("folder"), "large map '" + folder.file("folder") + "' is not a regular file"},
      {"/dev/zero", "large map '/dev/zero' is not a regular file"},
      {folder.file("missing"), "cannot open large map '" + folder.file("missing") + "': No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LargeMap map;
    const std::string message = open_large_map(c.path, map);
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    EXPECT_EQ(map.posts, nullptr);
  }
}

// Opening reads the header alone: of a 3,601 x 3,601 map whose posts have
// never been written (a sparse file, none of it in memory), no page of the
// posts is in memory after opening, and reading a post brings in its page
// and those the system reads ahead around it, not the map.
TEST(OpenLargeMap, OpeningReadsOnlyTheHeader) {
  ScratchFolder folder;
  LargeMapFixture m = large_map_of(2, 2, [](std::uint32_t, std::uint32_t) -> std::int16_t { return 0; });
  m.columns = m.rows = 3601;
  m.target_column = m.target_row = m.eye_column = 1800;
  const std::string path = folder.file("sparse.lmap");
  folder.write("sparse.lmap", m.header());
  ASSERT_EQ(truncate(path.c_str(), 56 + 2LL * 3601 * 3601), 0);
  LargeMap map;
  ASSERT_EQ(open_large_map(path, map), "");

  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t pages = (map.mapped_bytes + page - 1) / page;
  auto resident = [&] {
    std::vector<unsigned char> in(pages);
    EXPECT_EQ(mincore(map.mapping, map.mapped_bytes, in.data()), 0);
    std::size_t count = 0;
    for (unsigned char p : in) count += p & 1;
    return count;
  };
  EXPECT_LE(resident(), 1u);  // the header's page, read to check it
  EXPECT_EQ(large_map_post(map, 1800, 1800), 0);
  const std::size_t after_one = resident();
  EXPECT_GE(after_one, 1u);
  EXPECT_LT(after_one, pages / 2) << "of " << pages;
}

// A map another program shortens while it is mapped: posts past the new end
// read 0 instead of ending the process with a bus error, and the map says
// it was shortened, from its length now or from such a read. A map that
// grows keeps its posts. Each case reads its posts in order.
TEST(OpenLargeMap, AFileShortenedWhileMappedReadsZerosAndSaysSo) {
  // 64 x 256 posts: 32 KiB, eight pages and more.
  const auto height = [](std::uint32_t i, std::uint32_t k) { return static_cast<std::int16_t>(1 + (i * 256 + k) % 1000); };
  const LargeMapFixture m = large_map_of(64, 256, height);
  const std::uint64_t whole = m.bytes().size();
  struct Post {
    i32 column, row;
    bool lost;  // past the new end: reads 0
  };
  const struct {
    const char* name;
    std::uint64_t length;  // the file's length once changed
    std::vector<Post> reads;
    const char* message;   // "" when the map still holds
    bool grown_back = false;  // given its whole length again after the reads
  } cases[] = {
      {"grown by two pages", whole + 8192, {{63, 255, false}, {0, 0, false}}, ""},
      {"cut to its header", 56, {{63, 255, true}, {32, 0, true}, {0, 0, true}},
       "large map 'big.lmap' was shortened while open: 56 bytes, where its header and its 64 x 256 posts take 32,824"},
      {"cut after its first two pages", 8192, {{0, 0, false}, {63, 255, true}, {15, 0, false}},
       "was shortened while open: 8,192 bytes"},
      {"last post cut off", whole - 2, {{63, 254, false}, {63, 255, true}}, "was shortened while open: 32,822 bytes"},
      {"cut to its header, grown back after a read", 56, {{63, 255, true}},
       "large map 'big.lmap' could not be read while open: a read of its posts found no data", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.write("big.lmap", m.bytes());
    LargeMap map;
    ASSERT_EQ(open_large_map(folder.file("big.lmap"), map, "big.lmap"), "");
    ASSERT_EQ(truncate(folder.file("big.lmap").c_str(), static_cast<off_t>(c.length)), 0);
    for (const Post& p : c.reads)
      EXPECT_EQ(large_map_post(map, p.column, p.row),
                p.lost ? 0 : height(static_cast<std::uint32_t>(p.column), static_cast<std::uint32_t>(p.row)))
          << p.column << " " << p.row;
    // Grown back, the length says nothing; the read that found no data does.
    if (c.grown_back) {
      ASSERT_EQ(truncate(folder.file("big.lmap").c_str(), static_cast<off_t>(whole)), 0);
    }
    expect_message(large_map_shortened(map, c.grown_back ? whole : c.length, "big.lmap"), c.message);
  }
}

// The guard takes only reads of a large map's mapping: any other bus error
// ends the process as it would without it (by the signal itself, or by the
// handler that was there before, as a sanitizer's).
TEST(OpenLargeMapDeathTest, OtherBusErrorsStillEndTheProcess) {
  ScratchFolder folder;
  folder.write("big.lmap", large_map_of(64, 256, [](std::uint32_t, std::uint32_t) -> std::int16_t { return 7; }).bytes());
  LargeMap map;
  ASSERT_EQ(open_large_map(folder.file("big.lmap"), map), "");  // the guard is in place
  const auto read_past_the_end_of_another_mapping = [&] {
    folder.write("other", std::string(3 * 4096, 'x'));
    const int fd = open(folder.file("other").c_str(), O_RDONLY);
    const auto* other = static_cast<const volatile char*>(mmap(nullptr, 3 * 4096, PROT_READ, MAP_PRIVATE, fd, 0));
    static_cast<void>(truncate(folder.file("other").c_str(), 0));
    std::exit(other[2 * 4096]);
  };
  EXPECT_DEATH(read_past_the_end_of_another_mapping(), "");
}
