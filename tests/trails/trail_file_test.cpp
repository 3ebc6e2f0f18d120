// Trail data file reader: the grammar of the file and its messages, the
// words it leaves in the trail store, the far-edge interpolation and a store
// that would run past the end of the memory region. Whole start-ups, so the
// reader runs where the session runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "support/map_fixture.h"
#include "support/session_runner.h"
#include "render/trail_drawing.h"
#include "trails/trail_store.h"

namespace {
// A trail point of the test maps, given east and north of the south-west
// corner in map units, as the file writes it: millionths of a degree, the
// longitude counting westward (flat_map: 1e-4 degrees per internal unit).
std::string pt(double east, double north) {
  char text[48];
  std::snprintf(text, sizeof text, "%ld %ld ", -std::lround(east * 10), std::lround(north * 10));
  return text;
}

MapFixture flat() { return flat_map(5, 5, 100); }

// Column 0 lies below sea level; the cells next to it dip under height 1.
MapFixture valley() {
  MapFixture m = flat_map(5, 5, 100);
  for (int k = 0; k < 5; ++k) m.posts[static_cast<std::size_t>(k)] = -5;
  return m;
}

// The east and north edges lie 20 map units beyond the last column and row;
// every post has its own height, 100 + 10 * column + row.
MapFixture strip() {
  MapFixture m = flat_map(5, 5, 100);
  m.x_last = 140;
  m.y_last = 140;
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 5; ++k) m.posts[static_cast<std::size_t>(i * 5 + k)] = static_cast<std::int16_t>(100 + 10 * i + k);
  return m;
}

// A start-up with a map and a trail data file; the input ends at the first
// command prompt.
struct TrailRun : SessionRun {
  // room_words > 0 ends the memory region that many words behind the grid.
  TrailRun(const MapFixture& map, const std::string& trails, int room_words = 0) {
    folder.write("map", map.bytes());
    folder.write("trails", trails);
    if (room_words > 0) {
      const auto grid_bytes = static_cast<i32>(2 * map.posts.size());
      session.arena.arena_end = session.arena.arena_base + grid_bytes + 2 * room_words;
    }
    run({"map", "trails"});
  }

  // Console text the reader printed after its first line, up to the status
  // block; "?" when the reader's first line or the status block is missing.
  std::string messages() const {
    const std::string& out = console.output;
    const std::string first = "reading map data file map\nreading trail data file \n";
    const std::size_t from = out.find(first);
    const std::size_t to = out.find("southwest corner");
    if (from == std::string::npos || to == std::string::npos) return "?";
    return out.substr(from + first.size(), to - from - first.size());
  }

  // The words written, from the first to the cursor.
  std::string store() const {
    std::string text;
    const TrailStore& t = session.trails;
    for (i32 a = t.trail_start; a < t.trail_cursor; a += 2) {
      if (!text.empty()) text += ' ';
      text += std::to_string(arena_load16(session.arena, a));
    }
    return text;
  }
};

const std::string error3 = "error3 trail file bad";
}  // namespace

TEST(TrailFile, GrammarMessagesAndStoredWords) {
  struct Case {
    const char* name;
    MapFixture (*map)();
    std::string file;
    std::string messages;
    int trails_present;
    const char* store;
  } cases[] = {
      {"only the end number", flat, "3", "", 1, "0"},
      {"empty file", flat, "", error3 + "error1  kk=0\n", 0, ""},
      {"end number missing", flat, "1 7 2", error3 + "error1  kk=0\n", 0, "1 7 2"},
      {"file ends after a trail start", flat, "1", error3 + error3, 0, "1 0"},
      {"file ends inside a pair", flat, "1 7 -455", error3, 0, "1 7"},
      {"trail start other than 1 or 3", flat, "1 7 2 5 3", "error1  kk=5\n", 0, "1 7 2"},
      {"points kept", flat, "1 7 " + pt(45.5, 30.5) + pt(60.5, 75.5) + "2 3", "", 1,
       "1 7 45 30 100 60 75 100 2 0"},
      {"nothing read after the end number", flat, "3 1 7 x", "", 1, "0"},
      {"comments between numbers", flat, "; trails\n1 7 ; colour 9\n" + pt(45.5, 30.5) + "2 3 ; end", "", 1,
       "1 7 45 30 100 2 0"},
      {"comment directly after a number is data", flat, "1 7 2;9\n3", "error1  kk=9\n", 0, "1 7 2"},
      {"comment to the end of the file", flat, "1 7 2 ; no end number", error3 + "error1  kk=0\n", 0, "1 7 2"},
      {"a point splits numbers", flat, "1.7 2.3", "", 1, "1 7 2 0"},
      {"minus with characters before the digits", flat, "1 - x 7 2 3", "", 1, "1 -7 2 0"},
      {"minus directly after a number is lost", flat, "1 7 -455-305 2 3", "", 1, "1 7 45 30 100 2 0"},
      {"minus before the latitude", flat, "1 7 -455 -305 2 3", "", 1, "1 7 2 0"},
      {"colour keeps its low 16 bits", flat, "1 65539 2 3", "", 1, "1 3 2 0"},
      {"two trails", flat, "1 7 " + pt(45.5, 30.5) + "2 1 12 " + pt(60.5, 75.5) + "2 3", "", 1,
       "1 7 45 30 100 2 1 12 60 75 100 2 0"},
      {"west and south edges", flat,
       "1 7 " + pt(0, 50.5) + pt(0.5, 50.5) + pt(50.5, 0.5) + pt(50.5, 50.5) + "2 3", "", 1,
       "1 7 50 50 100 2 0"},
      {"X word of 2 moves one map unit east", flat, "1 7 " + pt(1.5, 30.5) + pt(2.5, 30.5) + "2 3", "", 1,
       "1 7 1 30 100 3 30 100 2 0"},
      {"ground below height 1", valley, "1 7 " + pt(1.5, 60.5) + pt(6.5, 60.5) + "2 3", "", 1,
       "1 7 6 60 16 2 0"},
      {"trail leaves the area and comes back", flat,
       "1 7 " + pt(30.5, 30.5) + pt(200, 30.5) + pt(200, 40.5) + pt(60.5, 60.5) + pt(70.5, 60.5) + "2 3", "",
       1, "1 7 30 30 100 2 1 7 60 60 100 70 60 100 2 0"},
      {"after a dropped point no new piece", flat,
       "1 7 " + pt(30.5, 30.5) + pt(0.5, 30.5) + pt(200, 30.5) + pt(60.5, 60.5) + "2 3", "", 1,
       "1 7 30 30 100 60 60 100 2 0"},
      {"trail that never enters the area", flat, "1 7 " + pt(200, 200) + "2 3", "", 1, "1 7 2 0"},
      {"far-edge strip takes the last column and row", strip,
       "1 7 " + pt(135.5, 60.5) + pt(135.5, 135.5) + pt(45.5, 135.5) + "2 3", "", 1,
       "1 7 135 60 142 135 135 144 45 135 119 2 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrailRun r(c.map(), c.file);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.messages(), c.messages);
    EXPECT_EQ(r.session.trails_present, c.trails_present);
    EXPECT_EQ(r.store(), c.store);
  }
}

TEST(TrailFile, StoreStopsAtTheEndOfTheRegion) {
  // Ten words: 1 7, two points, 2 and the end word 0.
  const std::string file = "1 7 " + pt(45.5, 30.5) + pt(60.5, 75.5) + "2 3";
  const std::string too_large = "trail data file too large, no trails will be shown.\n";
  struct Case {
    int room_words;
    std::string messages;
    int trails_present;
    const char* store;
  } cases[] = {
      {10, "", 1, "1 7 45 30 100 60 75 100 2 0"},
      {9, too_large, 0, "1 7 45 30 100 60 75 100 2"},
      {7, too_large, 0, "1 7 45 30 100"},
      {4, too_large, 0, "1 7"},
      {1, too_large, 0, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room_words);
    TrailRun r(flat(), file, c.room_words);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.messages(), c.messages);  // the session goes on to its status block
    EXPECT_EQ(r.session.trails_present, c.trails_present);
    EXPECT_EQ(r.store(), c.store);
    EXPECT_LE(r.session.trails.trail_cursor, r.session.arena.arena_end);
  }
}

TEST(TrailFile, StoreBeginsDirectlyBehindTheLargestGrid) {
  TrailRun r(flat_map(400, 400, 100), "3");
  EXPECT_EQ(r.messages(), "");
  EXPECT_EQ(r.session.grid.grid_last, 462181);
  EXPECT_EQ(r.session.trails.trail_start, 462183);
  EXPECT_EQ(r.store(), "0");
  const TrailStore empty{r.session.trails.trail_start, r.session.trails.trail_start};
  EXPECT_EQ(trail_room(r.session.arena, empty), 96588);
}

TEST(TrailFile, NotReadWithoutATrailFile) {
  SessionRun r;
  r.folder.write("map", flat_map(5, 5).bytes());
  r.run({"map", "none"});
  EXPECT_EQ(r.console.output.find("reading trail data file"), std::string::npos);
  EXPECT_EQ(r.session.trails_present, 0);
}

TEST(TrailFile, DrawingReadsTheStoreInStep) {
  // A trail with no point in the area, then one whose first point lies 2 map
  // units east of the first column.
  TrailRun r(flat(), "1 9 " + pt(200, 200) + "2 1 12 " + pt(2.5, 30.5) + pt(30.5, 30.5) + "2 3");
  ASSERT_EQ(r.store(), "1 9 2 1 12 3 30 100 30 30 100 2 0");
  Session& s = r.session;
  s.basis.forward[1] = 1;  // level, due north
  s.basis.right[0] = 1;
  s.basis.up[2] = 1;
  display_graphics_mode(s.display);
  TextLog text;
  draw_trails(DrawingRecords{s.map, s.arena, s.view, s.field_half_width, s.quadrant, s.basis, s.scan,
                             s.clipper, s.trails, s.trails_present, s.plot, text});
  EXPECT_EQ(text.output, "");
  EXPECT_EQ(s.trails_present, 1);
  EXPECT_EQ(s.display.colour, 12);
}
