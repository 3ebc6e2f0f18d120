// Sessions on large maps: the same drawings as a map data file of the same
// posts, placement by longitude and latitude through the zone's own
// projection, and the curvature correction a large map starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "render/trail_drawing.h"
#include "support/large_map_fixture.h"
#include "support/session_runner.h"
#include "terrain/earth_curvature.h"

namespace {
// The bundled example's map data file.
std::string example_map() { return file_bytes(std::string(RIDGEVIEW_SOURCE_DIR) + "/examples/jacksboro.map"); }

// A session in its own folder on the map `bytes`, named "map", with the
// trail file `trails` when one is given.
struct MapSession {
  ScratchFolder folder;
  Session s;
  explicit MapSession(const std::string& bytes, const std::string& trails = "") {
    folder.write("map", bytes);
    if (!trails.empty()) folder.write("trails", trails);
    s.folder = folder.path;
    session_start(s);
    session_feed(s, "map");
    session_feed(s, trails.empty() ? "" : "trails");
  }
  std::string feed(const std::string& line) { return session_feed(s, line).printed; }
};

// The bundled example's posts as a large map: its x and y are UTM zone 16
// metres with the origin at the first post, so both maps put every post at
// the same internal position.
std::string example_as_large_map(const std::string& example) {
  LargeMapFixture large;
  large.columns = large.rows = 400;
  large.zone = 16;
  large.west_easting = 744660;
  large.south_northing = 4011540;
  large.target_column = large.target_row = 200;
  large.eye_column = 200, large.eye_row = 100;
  large.posts.resize(400 * 400);
  for (std::size_t p = 0; p < large.posts.size(); ++p) {
    const auto lo = static_cast<unsigned char>(example[212 + 2 * p]);
    const auto hi = static_cast<unsigned char>(example[213 + 2 * p]);
    large.posts[p] = static_cast<std::int16_t>(lo | (hi << 8));
  }
  return large.bytes();
}

// The example's posts as a large map one post wider than a map data file
// can be, so that it is drawn with levels: the posts beyond the example's
// east edge stand at `pad_height` metres.
std::string padded_example_as_large_map(const std::string& example, std::int16_t pad_height) {
  const std::string plain = example_as_large_map(example);
  LargeMapFixture large;
  large.columns = 401, large.rows = 400;
  large.zone = 16;
  large.west_easting = 744660;
  large.south_northing = 4011540;
  large.target_column = large.target_row = 200;
  large.eye_column = 200, large.eye_row = 100;
  large.posts.assign(401 * 400, pad_height);
  for (std::size_t column = 0; column < 400; ++column)
    for (std::size_t row = 0; row < 400; ++row) {
      const std::size_t p = 56 + 2 * (column * 400 + row);
      const auto lo = static_cast<unsigned char>(plain[p]), hi = static_cast<unsigned char>(plain[p + 1]);
      large.posts[column * 400 + row] = static_cast<std::int16_t>(lo | (hi << 8));
    }
  return large.bytes();
}

// A large map of 30 m (`at_30`, as example_as_large_map makes it) with its
// spacing and every post times `factor`: the same shapes, `factor` times as
// big.
std::string scaled_large_map(const std::string& at_30, int factor) {
  std::string scaled = at_30;
  scaled[20] = static_cast<char>(30 * factor);  // the post spacing's low byte
  for (std::size_t p = 56; p + 1 < scaled.size(); p += 2) {
    const auto post = static_cast<std::uint16_t>(static_cast<unsigned char>(scaled[p]) |
                                                 (static_cast<unsigned char>(scaled[p + 1]) << 8));
    const auto times = static_cast<std::uint16_t>(factor * post);
    scaled[p] = static_cast<char>(times & 0xFF), scaled[p + 1] = static_cast<char>(times >> 8);
  }
  return scaled;
}

// The eye and target of `from`, every coordinate times `factor`, on a map
// scaled_large_map made `factor` times as big. The status display, which
// snaps the ground under the target to whole metres, is undone for it.
void scaled_place(Session& to, const Session& from, int factor) {
  to.view.view_x = factor * from.view.view_x, to.view.view_y = factor * from.view.view_y;
  to.view.view_z = factor * from.view.view_z;
  to.view.target_x = factor * from.view.target_x, to.view.target_y = factor * from.view.target_y;
  session_feed(to, "sh");
  to.view.target_z = factor * from.view.target_z;
}

// The eye and target of `from` in the grid plane; the degrees of each map's
// own conversion are left as they are. The status display then takes the
// ground under the target.
void same_place(Session& to, const Session& from) {
  to.view.view_x = from.view.view_x, to.view.view_y = from.view.view_y, to.view.view_z = from.view.view_z;
  to.view.target_x = from.view.target_x, to.view.target_y = from.view.target_y;
  session_feed(to, "sh");
}
// Feeds each line to both sessions, then "ps": the pictures after each and
// the pages of psout must match to the byte.
void expect_same_drawings(MapSession& small, MapSession& large, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    small.feed(line);
    large.feed(line);
    EXPECT_EQ(large.s.display.pixels, small.s.display.pixels);
    small.feed("ps");
    large.feed("ps");
  }
  const std::string pages = small.folder.read("psout");
  EXPECT_GT(pages.size(), 100000u);
  EXPECT_TRUE(large.folder.read("psout") == pages);
}
}  // namespace

TEST(LargeMapSession, DrawsTheSameLinesAsAMapDataFileOfTheSamePosts) {
  const std::string example = example_map();
  ASSERT_EQ(example.size(), 212u + 2 * 400 * 400);
  MapSession small(example), large(example_as_large_map(example));
  ASSERT_EQ(large.s.state, SessionState::command);
  EXPECT_NE(large.feed("cr 1").find("curvature and refraction off"), std::string::npos);
  same_place(large.s, small.s);
  // Both drawings at the start's stride and at every post, from the first
  // view, turned round, and moved: each page must match to the byte.
  expect_same_drawings(small, large, {"v", "f", "sk 0", "v", "f", "rvl", "rvl", "v", "rtr", "rtr", "v", "f",
                                      "mvf 3000", "v", "sk 2", "f"});
}

// Drawn with levels, a map whose lines in view all lie nearer the eye than
// the levels begin gives the same lines as the map data file: the lines
// are cut to the field of view without losing any segment the screen shows,
// and the posts beyond the example's east edge, off to the side, leave no
// line.
TEST(LargeMapSession, DrawnWithLevelsGivesTheSameLinesWithinTheBaseStride) {
  const std::string example = example_map();
  MapSession small(example), large(padded_example_as_large_map(example, 3000));
  ASSERT_EQ(large.s.state, SessionState::command);
  large.feed("cr 1");
  // From the middle of the map looking north: every line ahead is within
  // 200 posts of the eye, the padding 200 posts beside it.
  const double units = small.s.map.post_spacing_m / 10.0;
  small.s.view.view_x = small.s.view.target_x = small.s.map.area_x_min + 200 * units;
  small.s.view.view_y = small.s.map.area_y_min + 200 * units;
  small.s.view.target_y = small.s.map.area_y_min + 340 * units;
  session_feed(small.s, "sh");
  same_place(large.s, small.s);
  expect_same_drawings(small, large, {"v", "f", "sk 0", "v", "f", "rtl", "v", "f", "rtr", "rtr", "v", "sk 2", "f"});
}

TEST(LargeMapSession, TwiceTheSpacingUnderTwiceTheHeightsDrawsTheSamePicture) {
  // Every distance doubled, the eye's and the target's too: the same
  // directions from the eye, so the same hidden-line picture, whatever the
  // spacing does to the conversions between posts and the grid plane and
  // to the level of detail's plan. (The wire frame's near edge is a fixed
  // distance, and the ground under the target is snapped to whole metres:
  // neither scales.)
  const std::string example = example_map();
  const std::string at_30 = example_as_large_map(example);
  MapSession near(at_30), far(scaled_large_map(at_30, 2));
  ASSERT_EQ(far.s.map.post_spacing_m, 60);
  for (MapSession* session : {&near, &far}) session->feed("cr 1");
  for (const char* line : {"svz 3500", "rvl", "sk 0", "mvr 2000"}) {
    SCOPED_TRACE(line);
    near.feed(line);
    scaled_place(far.s, near.s, 2);
    far.s.view.step = near.s.view.step, far.s.view.skip = near.s.view.skip;
    near.feed("v");
    far.feed("v");
    EXPECT_GT(std::count(near.s.display.pixels.begin(), near.s.display.pixels.end(), 7), 1000);
    EXPECT_EQ(far.s.display.pixels, near.s.display.pixels);
  }
}

TEST(LargeMapSession, PlacesByLongitudeAndLatitudeWithinAMetreOfTheProjection) {
  // 9 to 10 degrees east, 46 to 47 north, in zone 32, posts 1 km apart.
  LargeMapFixture map;
  map.columns = 80, map.rows = 113;
  map.spacing_m = 1000;
  map.zone = 32;
  map.west_easting = 499000, map.south_northing = 5094000;
  map.target_column = 40, map.target_row = 56, map.eye_column = 40, map.eye_row = 20;
  map.posts.assign(80 * 113, 500);
  MapSession session(map.bytes());
  ASSERT_EQ(session.s.state, SessionState::command);
  // Eastings and northings of the WGS 84 / UTM 32N projection library.
  struct Place {
    const char* lon_west;  // typed: longitudes westward
    const char* lat;
    double easting, northing;
  };
  const Place places[] = {
      {"-9", "46", 500000.0000, 5094047.4921},         {"-10", "46", 577432.1826, 5094533.5911},
      {"-9", "47", 500000.0000, 5205164.1102},         {"-10", "47", 576025.3121, 5205649.3477},
      {"-9.5", "46.5", 538365.9193, 5149724.7929},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(std::string(p.lon_west) + " " + p.lat);
    session.feed(std::string("svla ") + p.lat);
    session.feed(std::string("svlo ") + p.lon_west);
    // Internal units are 10 m from the first post.
    EXPECT_NEAR(10 * session.s.view.view_x + 499000, p.easting, 1.0);
    EXPECT_NEAR(10 * session.s.view.view_y + 5094000, p.northing, 1.0);
  }
}

TEST(LargeMapSession, WireFrameJoinsItsStridesFromEveryDirection) {
  // 1,201 posts a side: from the centre the lines beyond 400 posts take
  // twice the base stride, ahead of the eye and behind it. Every cell's corners must be posts both of its lines hold (the
  // renderer asserts it), and the frame must reach the far ridges.
  LargeMapFixture map = large_map_of(1201, 1201, [](std::uint32_t i, std::uint32_t k) {
    return static_cast<std::int16_t>(900 + 400 * std::sin(i * 0.011) * std::cos(k * 0.013));
  });
  map.eye_column = map.eye_row = 600, map.target_column = 600, map.target_row = 700;
  map.eye_height_ft = 6000;
  MapSession session(map.bytes());
  ASSERT_EQ(session.s.state, SessionState::command);
  session.feed("sk 0");
  for (const char* turn : {"", "rvl", "rvl", "rvl", "rvr", "mvf 9000", "sk 1", "rvl"}) {
    SCOPED_TRACE(turn);
    if (*turn) session.feed(turn);
    session.feed("f");
    const auto& pixels = session.s.display.pixels;
    EXPECT_GT(pixels.size() - static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), 0)), 5000u);
  }
}

TEST(LargeMapSession, TrailPointsFarBeyond16BitsOfMetresLandWhereTheyAre) {
  // 79 by 112 km in zone 32, posts 1 km apart; one trail through three
  // places whose projection the place test above gives.
  LargeMapFixture map;
  map.columns = 80, map.rows = 113;
  map.spacing_m = 1000;
  map.zone = 32;
  map.west_easting = 499000, map.south_northing = 5094000;
  map.target_column = 40, map.target_row = 56, map.eye_column = 40, map.eye_row = 20;
  map.posts.assign(80 * 113, 500);
  struct Place {
    const char* lon_west;
    const char* lat;
    double east_m, north_m;  // from the first post
  };
  const Place places[] = {
      {"-9000000", "47000000", 1000.0000, 111164.1102},
      {"-9500000", "46500000", 39365.9193, 55724.7929},
      {"-10000000", "47000000", 77025.3121, 111649.3477},
  };
  std::string trails = "1 4 ";
  for (const Place& p : places) trails += std::string(p.lon_west) + " " + p.lat + " ";
  MapSession session(map.bytes(), trails + "2 3\n");
  ASSERT_EQ(session.s.state, SessionState::command);
  ASSERT_EQ(session.s.trails_present, 1);
  // The drawings' walk of the store: each point to the metre it was
  // snapped down to.
  std::vector<std::pair<int, int>> walked;
  EXPECT_TRUE(walk_trail_store(session.s.arena, session.s.trails, [](i16) {},
                               [&](i32 x, i32 y, i16 z, bool) {
                                 walked.emplace_back(x, y);
                                 EXPECT_EQ(z, 500);
                               }));
  ASSERT_EQ(walked.size(), 3u);
  // The profile's walk: the same places back as longitude and latitude,
  // and the distance between them.
  session.feed("tp 1 walk.csv");
  std::istringstream csv(session.folder.read("walk.csv"));
  std::string line;
  std::getline(csv, line);
  for (std::size_t n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const Place& p = places[n];
    EXPECT_EQ(walked[n].first, static_cast<int>(p.east_m));
    EXPECT_EQ(walked[n].second, static_cast<int>(p.north_m));
    ASSERT_TRUE(std::getline(csv, line));
    double distance, height, lon, lat;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf", &distance, &height, &lon, &lat), 4) << line;
    EXPECT_NEAR(lon, -std::stod(p.lon_west) / 1e6, 2e-5);
    EXPECT_NEAR(lat, std::stod(p.lat) / 1e6, 2e-5);
    const double walked_m = n == 0 ? 0.0 : std::hypot(places[1].east_m - places[0].east_m, places[1].north_m - places[0].north_m) +
                                               (n == 2 ? std::hypot(places[2].east_m - places[1].east_m, places[2].north_m - places[1].north_m) : 0.0);
    EXPECT_NEAR(distance, walked_m, 3.0);
  }
}

TEST(LargeMapSession, StartsWithTheCurvatureOnWhereAMapDataFileStartsWithout) {
  const std::string example = example_map();
  MapSession small(example), large(example_as_large_map(example));
  EXPECT_EQ(small.s.view.curvature, 0);
  EXPECT_EQ(large.s.view.curvature, curvature_coefficient(0.13));
  // The correction lowers the far terrain: the drawings from one place differ.
  same_place(large.s, small.s);
  small.feed("v");
  large.feed("v");
  EXPECT_NE(large.s.display.pixels, small.s.display.pixels);
}

TEST(LargeMapSession, ThriceTheSpacingUnderThriceTheHeightsSeesTheSamePosts) {
  // As above, tripled: every angle from the eye is as it was, so the posts
  // seen are the same, and the eye stays on the map for the skyline. (The
  // skyline's azimuths are not compared: the tripled map lies elsewhere on
  // the earth, and its grid is turned from true north by another angle.)
  // The eye's place in posts, which "wv" and "hz" start from, must follow
  // the map's spacing.
  const std::string example = example_map();
  const std::string at_30 = example_as_large_map(example);
  MapSession near(at_30), far(scaled_large_map(at_30, 3));
  ASSERT_EQ(far.s.map.post_spacing_m, 90);
  for (MapSession* session : {&near, &far}) session->feed("cr 1");
  near.feed("svz 2500");
  scaled_place(far.s, near.s, 3);
  const auto seen = [](const std::string& printed) { return printed.substr(0, printed.find(", UTM")); };
  const std::string near_seen = seen(near.feed("wv seen.tif")), far_seen = seen(far.feed("wv seen.tif"));
  EXPECT_NE(near_seen.find("% of the map seen"), std::string::npos) << near_seen;
  EXPECT_EQ(far_seen, near_seen);
  EXPECT_NE(near.feed("hz sky.csv").find("3600 azimuths"), std::string::npos);
  EXPECT_NE(far.feed("hz sky.csv").find("3600 azimuths"), std::string::npos);
}
