// Trail profiles: the figures of hand-made profiles with known answers (a
// straight climb, saw-tooths either side of the hysteresis, a trail that
// leaves the map and comes back, a trail shorter than the steepest stretch),
// both walking times worked by hand, the three lines and the CSV text, and
// profiles read from the store through the index the trail reader writes,
// with the names it takes from the file.
#include "trails/trail_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "support/map_fixture.h"
#include "support/session_runner.h"
#include "trails/profile_text.h"

namespace {
// A profile from (distance, height) pairs; a distance below the one before
// it marks a gap: the point starts a new piece at the previous distance.
TrailProfile profile(std::initializer_list<std::pair<double, double>> points) {
  TrailProfile p;
  p.colour = 9;
  for (const auto& [distance, height] : points) {
    ProfilePoint q;
    q.after_gap = !p.points.empty() && distance < 0;
    q.distance_m = q.after_gap ? p.points.back().distance_m : distance;
    q.height_m = height;
    p.points.push_back(q);
  }
  return p;
}

constexpr double gap = -1;  // the distance of a point after a gap

// Heights every 10 m from 0 m.
TrailProfile every_10_m(std::initializer_list<double> heights) {
  TrailProfile p;
  for (const double h : heights) {
    ProfilePoint q;
    q.distance_m = 10.0 * static_cast<double>(p.points.size());
    q.height_m = h;
    p.points.push_back(q);
  }
  return p;
}
}  // namespace

TEST(TrailProfile, FiguresOfHandMadeTrails) {
  struct Case {
    const char* name;
    TrailProfile trail;
    double length, ascent, descent, highest, lowest;
    double steepest_percent, steepest_over, steepest_from;
  } cases[] = {
      {"straight climb of 200 m over 1 km", profile({{0, 100}, {250, 150}, {500, 200}, {750, 250}, {1000, 300}}),
       1000, 200, 0, 300, 100, 20, 100, 0},
      {"teeth of 2 m: hidden", every_10_m({100, 102, 100, 102, 100, 102, 100, 102, 100, 102, 100}),
       100, 0, 0, 102, 100, 0, 100, 0},
      {"teeth of 3 m: all counted", every_10_m({100, 103, 100, 103, 100, 103, 100, 103, 100, 103, 100}),
       100, 15, 15, 103, 100, 0, 100, 0},
      {"a climb with dips of 2 m: only the climb", every_10_m({100, 105, 103, 108, 106, 111, 109, 114, 112, 117, 115}),
       100, 17, 0, 117, 100, 15, 100, 0},
      {"a climb by steps of 1 m is not lost", every_10_m({100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}),
       100, 10, 0, 110, 100, 10, 100, 0},
      {"a wobble under 3 m, then a fall from its top", every_10_m({100, 102, 99, 101, 96, 96, 96, 96, 96, 96, 96}),
       100, 0, 6, 102, 96, 4, 100, 0},
      // The gap's drop of 90 m counts for no descent and no steepness.
      {"leaves the map and comes back", profile({{0, 100}, {100, 110}, {gap, 200}, {200, 190}}),
       200, 10, 10, 200, 100, 10, 100, 0},
      // A climb that goes on across the gap starts again from the new piece.
      {"a climb on both sides of a gap", profile({{0, 100}, {50, 102}, {gap, 150}, {150, 152}}),
       150, 0, 0, 152, 100, 2, 100, 50},
      {"every piece shorter than 100 m: over the longest", profile({{0, 100}, {60, 112}, {gap, 300}, {90, 301}}),
       90, 12, 0, 301, 100, 20, 60, 0},
      {"a trail of no length", profile({{0, 100}, {0, 104}}), 0, 4, 0, 104, 100, 0, 0, 0},
      // 20 % and then 80 %: the window is steepest when it ends where the 80 % does.
      {"steepest stretch found inside the trail", profile({{0, 100}, {100, 100}, {150, 110}, {200, 150}, {400, 150}}),
       400, 50, 0, 150, 100, 50, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProfileFigures f = profile_figures(c.trail);
    EXPECT_DOUBLE_EQ(f.length_m, c.length);
    EXPECT_DOUBLE_EQ(f.ascent_m, c.ascent);
    EXPECT_DOUBLE_EQ(f.descent_m, c.descent);
    EXPECT_DOUBLE_EQ(f.highest_m, c.highest);
    EXPECT_DOUBLE_EQ(f.lowest_m, c.lowest);
    EXPECT_NEAR(f.steepest_percent, c.steepest_percent, 1e-9);
    EXPECT_DOUBLE_EQ(f.steepest_over_m, c.steepest_over);
    if (c.steepest_percent > 0) {
      EXPECT_NEAR(f.steepest_from_m, c.steepest_from, 1e-9);
    }
  }
}

// 600 m down at -5 % (Tobler's fastest, 6 km/h: 0.1 h), 1 km flat
// (6 e^-0.175 = 5.036742 km/h: 0.198541 h) and 500 m up at +10 %
// (6 e^-0.525 = 3.549331 km/h: 0.140872 h): 0.439413 h. Naismith: 2.1 km at
// 5 km/h (0.42 h) and 50 m up (0.083333 h): 0.503333 h.
TEST(TrailProfile, WalkingTimesWorkedByHand) {
  const TrailProfile trail = profile({{0, 130}, {600, 100}, {1600, 100}, {2100, 150}});
  EXPECT_NEAR(tobler_hours(trail), 0.439413, 1e-6);
  const ProfileFigures f = profile_figures(trail);
  EXPECT_NEAR(f.naismith_hours, 0.503333, 1e-6);
  EXPECT_EQ(profile_lines(7, "Hand path", f),
            (std::vector<std::string>{
                "trail 7 (Hand path): 1.30 mi (2.10 km), ascent 164 ft (50 m), descent 98 ft (30 m)\n",
                "highest 492 ft, lowest 328 ft, steepest 10 % over 100 m\n",
                "walking time 0 h 26 min (Tobler), 0 h 30 min (Naismith)\n"}));
  // A gap takes no time: the same walk with the trail off the map between
  // the flat and the climb.
  const TrailProfile split = profile({{0, 130}, {600, 100}, {1600, 100}, {gap, 100}, {2100, 150}});
  EXPECT_NEAR(tobler_hours(split), 0.439413, 1e-6);
}

TEST(TrailProfile, TheThreeLines) {
  // The figures of a walk of 4,683 m: the lines round and group them.
  ProfileFigures f;
  f.length_m = 4683;
  f.ascent_m = 370, f.descent_m = 322;
  f.highest_m = 874.776, f.lowest_m = 469.392;  // 2,870 and 1,540 ft
  f.steepest_percent = 19.4, f.steepest_over_m = 100;
  f.tobler_hours = 1 + 41.0 / 60, f.naismith_hours = 1 + 34.4 / 60;
  EXPECT_EQ(profile_lines(2, "", f),
            (std::vector<std::string>{"trail 2: 2.91 mi (4.68 km), ascent 1,214 ft (370 m), descent 1,056 ft (322 m)\n",
                                      "highest 2,870 ft, lowest 1,540 ft, steepest 19 % over 100 m\n",
                                      "walking time 1 h 41 min (Tobler), 1 h 34 min (Naismith)\n"}));
  EXPECT_EQ(profile_first_line(2, "Ridge path", f).substr(0, 24), "trail 2 (Ridge path): 2.");

  const struct {
    double value;
    const char* text;
  } numbers[] = {{0, "0"},         {999.4, "999"},           {999.5, "1,000"}, {1214, "1,214"},
                 {100000, "100,000"}, {1234567, "1,234,567"}, {-1500, "-1,500"}, {NAN, "0"}};
  for (const auto& n : numbers) {
    SCOPED_TRACE(n.text);
    EXPECT_EQ(grouped(n.value), n.text);
  }
}

TEST(TrailProfile, CsvRowsAndGrades) {
  TrailProfile trail = profile({{0, 100}, {30, 103}, {30, 104}, {gap, 150}, {90, 147}});
  const std::vector<std::pair<double, double>> places = {
      {-84.1, 36.2}, {-84.2, 36.3}, {-84.3, 36.4}, {-84.4, 36.5}, {-84.5, 36.6}};
  // No grade for the first point, a stretch of no length, or the first point after the gap.
  EXPECT_EQ(profile_csv(trail, places),
            "distance_m,height_m,longitude_deg,latitude_deg,grade_percent\n"
            "0.0,100,-84.100000,36.200000,\n"
            "30.0,103,-84.200000,36.300000,10.0\n"
            "30.0,104,-84.300000,36.400000,\n"
            "30.0,150,-84.400000,36.500000,\n"
            "90.0,147,-84.500000,36.600000,-5.0\n");
}

namespace {
// A map 40 x 40 posts whose ground climbs 3 m with every column eastward.
MapFixture ramp() {
  MapFixture m = flat_map(40, 40, 100);
  for (int i = 0; i < 40; ++i)
    for (int k = 0; k < 40; ++k) m.posts[static_cast<std::size_t>(i * 40 + k)] = static_cast<std::int16_t>(100 + 3 * i);
  return m;
}

// The file's point on post (column, row) of the ramp, half a map unit past
// it so the point is stored on the post; columns of 50 and more lie east
// of the map.
std::string post(int column, int row) {
  char text[48];
  std::snprintf(text, sizeof text, "%ld %ld ", -std::lround((30 * column + 0.5) * 10),
                std::lround((30 * row + 0.5) * 10));
  return text;
}

struct ProfileRun : SessionRun {
  explicit ProfileRun(const std::string& trails) {
    folder.write("map", ramp().bytes());
    folder.write("trails", trails);
    run({"map", "trails"});
  }
  // Trail `number` as "distance:height" pairs, "|" before a point after a gap.
  std::string profile_text(int number) {
    TrailProfile p;
    if (!read_trail_profile(session.arena, session.trails, session.trail_index, number, p)) return "unreadable";
    std::string text = "colour " + std::to_string(p.colour);
    for (const ProfilePoint& q : p.points) {
      char point[64];
      std::snprintf(point, sizeof point, " %s%g:%g", q.after_gap ? "| " : "", q.distance_m, q.height_m);
      text += point;
    }
    return text;
  }
};
}  // namespace

TEST(TrailProfile, TrailsReadFromTheStoreWithTheirNames) {
  const std::string long_name(100, 'x');
  ProfileRun r("; trail data file\n"
               "; name: Ridge path\n1 9 " + post(1, 1) + post(2, 1) + post(4, 1) +
               // Off the map to the east, back in further north, walking west.
               post(60, 1) + post(60, 5) + post(10, 5) + post(9, 5) + "2\n"
               "; a plain comment\n1 10 " + post(3, 3) + post(3, 7) + "2\n"
               "; name: \t Tab\tand blanks  \n1 12 " + post(70, 70) + "2\n"
               "; name: " + long_name + "\n; name: the later one wins\n1 14 ; name: too late\n" +
               post(5, 5) + "2\n"
               "; name: " + long_name + "\n1 15 " + post(6, 6) + "2\n"
               // A point dropped (on the south edge) just before the trail
               // leaves: the reader opens no new piece when it comes back.
               "1 9 " + post(3, 3) + post(4, 0) + post(60, 3) + post(10, 10) + post(11, 10) + "2\n"
               // A dropped point with the trail staying on the map: no gap.
               "1 9 " + post(3, 3) + post(4, 0) + post(5, 3) + "2\n3\n");
  ASSERT_EQ(r.session.trails_present, 1);
  const TrailIndex& index = r.session.trail_index;
  ASSERT_EQ(index.trails.size(), 7u);
  const char* names[] = {"Ridge path", "", "  Tab and blanks", "the later one wins", nullptr};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(index.trails[k].name, names[k]) << k;
  EXPECT_EQ(index.trails[4].name, std::string(trail_name_limit, 'x'));
  // The gap between column 4 of row 1 and column 10 of row 5 adds nothing.
  EXPECT_EQ(r.profile_text(1), "colour 9 0:103 30:106 90:112 | 90:130 120:127");
  EXPECT_EQ(r.profile_text(2), "colour 10 0:109 120:109");
  EXPECT_EQ(r.profile_text(3), "colour 12");
  EXPECT_EQ(r.profile_text(4), "colour 14 0:115");
  EXPECT_EQ(r.profile_text(6), "colour 9 0:109 | 0:130 30:133");
  EXPECT_EQ(r.profile_text(7), "colour 9 0:109 60:115");
  for (const int past : {0, 8, -1}) EXPECT_EQ(r.profile_text(past), "unreadable") << past;

  // The climb from column 1 to column 4: 9 m over 90 m.
  TrailProfile p;
  ASSERT_TRUE(read_trail_profile(r.session.arena, r.session.trails, index, 1, p));
  const ProfileFigures f = profile_figures(p);
  EXPECT_DOUBLE_EQ(f.length_m, 120);
  EXPECT_DOUBLE_EQ(f.ascent_m, 9);
  EXPECT_DOUBLE_EQ(f.descent_m, 3);
}

TEST(TrailProfile, StoreOutOfStepIsRefused) {
  ProfileRun r("1 9 " + post(1, 1) + post(2, 1) + "2\n1 10 " + post(3, 3) + post(3, 4) + "2\n3\n");
  Session& s = r.session;
  ASSERT_EQ(s.trail_index.trails.size(), 2u);
  const i32 first = s.trail_index.trails[0].first_word;
  // Words: 1 9 x y z x y z 2 | 1 10 x y z x y z 2 | 0
  struct Case {
    const char* name;
    int word;      // from the first trail's start
    i16 value;
    int trail;     // the trail read
  } cases[] = {
      {"a piece start that is not 1", 0, 5, 1},
      {"a zero height", 4, 0, 1},
      {"the next trail's start moved into the first trail", 8, 1, 1},
      {"the end word missing after the last trail", 18, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const i32 address = first + 2 * c.word;
    const i16 kept = arena_load16(s.arena, address);
    arena_store16(s.arena, address, c.value);
    TrailProfile p;
    EXPECT_FALSE(read_trail_profile(s.arena, s.trails, s.trail_index, c.trail, p));
    arena_store16(s.arena, address, kept);
    EXPECT_TRUE(read_trail_profile(s.arena, s.trails, s.trail_index, c.trail, p));
  }
}
