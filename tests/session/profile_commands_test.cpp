// The trail profile commands in whole sessions: the example's three trails
// as golden text, every answer to a number that names no trail or a trail
// without a profile, the CSV read back, and the drawing on the screen and
// on a page that Ghostscript renders.
#include "session/profile_commands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "render/profile_drawing.h"
#include "session/session.h"
#include "support/example_session.h"
#include "support/map_fixture.h"
#include "support/psout_check.h"
#include "support/session_runner.h"
#include "trails/trail_profile.h"
#include "view/view_geometry.h"

namespace {
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string example_lines[3][3] = {
    {"trail 1 (High ridge crest west of the centre, north-west to south-east): 3.60 mi (5.80 km), ascent 1,936 ft "
     "(590 m), descent 715 ft (218 m)\n",
     "highest 3,379 ft, lowest 1,972 ft, steepest 34 % over 100 m\n",
     "walking time 1 h 49 min (Tobler), 2 h 9 min (Naismith)\n"},
    {"trail 2 (Valley floor in the eastern lowland, downstream to the south): 2.92 mi (4.70 km), ascent 85 ft "
     "(26 m), descent 282 ft (86 m)\n",
     "highest 1,050 ft, lowest 853 ft, steepest 8 % over 100 m\n",
     "walking time 0 h 55 min (Tobler), 0 h 59 min (Naismith)\n"},
    {"trail 3 (Stream valley across the first view, down eastward from its head): 0.94 mi (1.52 km), ascent 10 ft "
     "(3 m), descent 577 ft (176 m)\n",
     "highest 1,742 ft, lowest 1,165 ft, steepest 31 % over 100 m\n",
     "walking time 0 h 21 min (Tobler), 0 h 19 min (Naismith)\n"},
};

// 40 x 40 posts climbing eastward, 3 m a column up to column 10 and 9 m a
// column after it (10 % and then 30 %).
MapFixture ramp() {
  MapFixture m = flat_map(40, 40, 100);
  for (int i = 0; i < 40; ++i)
    for (int k = 0; k < 40; ++k)
      m.posts[static_cast<std::size_t>(i * 40 + k)] =
          static_cast<std::int16_t>(i < 10 ? 100 + 3 * i : 130 + 9 * (i - 10));
  return m;
}

// The trail file's point `east` and `north` map units from the map's
// south-west corner (flat_map: 1e-4 degrees a tenth of them).
std::string place(double east, double north) {
  char text[48];
  std::snprintf(text, sizeof text, "%ld %ld ", -std::lround(east * 10), std::lround(north * 10));
  return text;
}

// The point on post (column, row), half a map unit past it so that it is
// stored on the post; columns of 50 and more lie east of the map.
std::string post(int column, int row) { return place(30 * column + 0.5, 30 * row + 0.5); }

// Trail 1 climbs row 2 from column 1 to 20, leaves the map eastward and
// comes back at column 30 of row 10, walking west to column 25; trail 2 has
// one point on the map, trail 3 none.
std::string ramp_trails() {
  std::string t = "; name: Ramp walk\n1 10 ";
  for (int c = 1; c <= 20; ++c) t += post(c, 2);
  t += post(60, 2) + post(60, 10);
  for (int c = 30; c >= 25; --c) t += post(c, 10);
  return t + "2\n1 9 " + post(5, 5) + "2\n1 12 " + post(70, 70) + "2\n3\n";
}

struct RampSession {
  ScratchFolder folder;
  Session s;
  explicit RampSession(const std::string& trails = ramp_trails(), bool with_trails = true) {
    folder.write("map", ramp().bytes());
    folder.write("trails", trails);
    s.folder = folder.path;
    session_start(s);
    session_feed(s, "map");
    session_feed(s, with_trails ? "trails" : "");
  }
  SessionStep feed(const std::string& line) { return session_feed(s, line); }
};
}  // namespace

TEST(ProfileCommands, ExampleTrailsAsGoldenText) {
  ExampleSession e(RIDGEVIEW_SOURCE_DIR);
  const SessionStep all = e.feed("tp");
  EXPECT_EQ(all.printed.substr(0, example_lines[0][0].size() + example_lines[1][0].size() + example_lines[2][0].size()),
            example_lines[0][0] + example_lines[1][0] + example_lines[2][0]);
  EXPECT_TRUE(has(all.printed, "enter a command:"));
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const SessionStep one = e.feed("tp " + std::to_string(n));
    // The lines, then the drawing stays up: no status block.
    EXPECT_EQ(one.printed, example_lines[n - 1][0] + example_lines[n - 1][1] + example_lines[n - 1][2]);
    EXPECT_EQ(e.s.render_mode, RenderMode::trail_profile);
    EXPECT_TRUE(e.s.display.graphics);
  }
}

TEST(ProfileCommands, BadNumbersAndTrailsWithoutAProfile) {
  enum Trails { ramp_file, none, bad_file, only_end };
  struct Case {
    const char* line;
    Trails trails;
    const char* printed;
  } cases[] = {
      {"tp 0", ramp_file, "there is no trail 0: the trails are numbered 1 to 3\n"},
      {"tp -1", ramp_file, "there is no trail -1: the trails are numbered 1 to 3\n"},
      {"tp 4", ramp_file, "there is no trail 4: the trails are numbered 1 to 3\n"},
      {"tp 99999999999999999999", ramp_file,
       "there is no trail 99999999999999999999: the trails are numbered 1 to 3\n"},
      {"tp x", ramp_file, "tp: x is not a trail number\n"},
      {"tp 1x", ramp_file, "tp: 1x is not a trail number\n"},
      {"tp +", ramp_file, "tp: + is not a trail number\n"},
      {"tpq", ramp_file, "tp: q is not a trail number\n"},
      {"tp 2", ramp_file, "trail 2 has no profile: 1 point on the map\n"},
      {"tp 3", ramp_file, "trail 3 has no profile: 0 points on the map\n"},
      {"tp 2 two.csv", ramp_file, "trail 2 has no profile: 1 point on the map\n"},
      {"tp 1", none, "no trails to profile\n"},
      {"tp", none, "no trails to profile\n"},
      {"tp 1", bad_file, "no trails to profile\n"},
      {"tp", only_end, "no trails to profile\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string files[] = {ramp_trails(), "", "1 9 " + post(3, 3) + "2 7", "3"};
    RampSession r(files[c.trails], c.trails != none);
    const SessionStep step = r.feed(c.line);
    // The line, then the status block: nothing drawn, nothing written.
    EXPECT_EQ(step.printed.substr(0, std::string(c.printed).size()), c.printed);
    EXPECT_TRUE(has(step.printed, "enter a command:"));
    EXPECT_FALSE(r.s.display.graphics);
    EXPECT_EQ(r.s.render_mode, RenderMode::hidden_lines);
    EXPECT_FALSE(r.folder.exists("two.csv"));
    // The session goes on.
    EXPECT_TRUE(has(r.feed("sh").printed, "enter a command:"));
  }
  // "tp" alone says which trails have no profile.
  RampSession r;
  const std::string all = r.feed("tp").printed;
  EXPECT_TRUE(has(all, "trail 1 (Ramp walk): 0.45 mi (0.72 km)")) << all;
  EXPECT_TRUE(has(all, "trail 2 has no profile: 1 point on the map\ntrail 3 has no profile: 0 points")) << all;
}

TEST(ProfileCommands, CsvReadBack) {
  RampSession r;
  EXPECT_EQ(r.feed("tp 1  walk.csv ").printed.substr(0, 46), "walk.csv: the profile of trail 1 (Ramp walk), ");
  std::istringstream csv(r.folder.read("walk.csv"));
  std::string line;
  ASSERT_TRUE(std::getline(csv, line));
  EXPECT_EQ(line, "distance_m,height_m,longitude_deg,latitude_deg,grade_percent");
  TrailProfile p;
  ASSERT_TRUE(read_trail_profile(r.s.arena, r.s.trails, r.s.trail_index, 1, p));
  ASSERT_EQ(p.points.size(), 26u);
  std::size_t row = 0;
  double previous_lon = 0;
  for (; std::getline(csv, line); ++row) {
    SCOPED_TRACE(line);
    ASSERT_LT(row, p.points.size());
    double distance, height, lon, lat;
    char grade[32] = "";
    ASSERT_GE(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%31s", &distance, &height, &lon, &lat, grade), 4);
    EXPECT_NEAR(distance, p.points[row].distance_m, 0.05);
    EXPECT_EQ(height, p.points[row].height_m);
    // Each place goes back to the point's store words.
    double x, y;
    lonlat_to_grid(r.s.transform, -lon - r.s.map.lon_origin, lat - r.s.map.lat_origin, x, y);
    EXPECT_NEAR((x - r.s.map.area_x_min) * 10, p.points[row].x, 1.0);
    EXPECT_NEAR((y - r.s.map.area_y_min) * 10, p.points[row].y, 1.0);
    // Longitude east-positive: it grows while the trail walks east (120 W
    // is -120 here), and falls on the way back west.
    if (row > 0 && row != 20) {
      EXPECT_EQ(lon > previous_lon, row < 20) << previous_lon;
    }
    EXPECT_NEAR(lon, -120, 0.01);
    previous_lon = lon;
    // 10 % up to column 10, 30 % after it; none across the gap (row 20).
    if (row == 0 || row == 20) {
      EXPECT_STREQ(grade, "");
    } else {
      EXPECT_DOUBLE_EQ(std::atof(grade), row < 20 ? (row <= 9 ? 10.0 : 30.0) : -30.0);
    }
  }
  EXPECT_EQ(row, p.points.size());
}

TEST(ProfileCommands, CsvIsWrittenWholeAndReplacesOnlyAProfileOfItsOwn) {
  RampSession r;
  r.folder.write("notes.csv", "kept");
  r.folder.write("old.csv", "distance_m,height_m,longitude_deg,latitude_deg,grade_percent\n0,1,2,3,\n");
  chmod(r.folder.file("old.csv").c_str(), 0640);
  struct Case {
    const char* line;
    const char* printed;
    const char* file;     // the file to look at afterwards
    const char* content;  // its first bytes afterwards
  } cases[] = {
      {"tp 1 map", "can't write map: the viewer is reading or writing it\n", "map", ""},
      {"tp 1 trails", "can't write trails: the viewer is reading or writing it\n", "trails", "; name: Ramp walk"},
      {"tp 1 psout", "can't write psout: the viewer is reading or writing it\n", "psout", ""},
      {"tp 1 no-such-folder/walk.csv", "can't write no-such-folder/walk.csv: ", "", ""},
      {"tp 1 .", "can't write .: ", "", ""},
      {"tp 1 notes.csv", "can't write notes.csv: it is not ", "notes.csv", "kept"},
      {"tp 1 old.csv", "old.csv: the profile of trail 1", "old.csv", "distance_m,"},
  };
  const std::string map_before = r.folder.read("map");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const SessionStep step = r.feed(c.line);
    EXPECT_EQ(step.printed.substr(0, std::string(c.printed).size()), c.printed);
    EXPECT_TRUE(has(step.printed, "enter a command:"));
    if (*c.file) {
      EXPECT_EQ(r.folder.read(c.file).substr(0, std::string(c.content).size()), c.content);
    }
  }
  EXPECT_EQ(r.folder.read("map"), map_before);
  // A replaced file keeps its permissions.
  struct stat st;
  ASSERT_EQ(stat(r.folder.file("old.csv").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ProfileCommands, DrawingOnTheScreenAndOnAPage) {
  ASSERT_EQ(std::system("command -v gs >/dev/null 2>&1"), 0) << "Ghostscript missing: run scripts/deps test";
  RampSession r;
  const SessionStep step = r.feed("tp 1");
  EXPECT_TRUE(has(step.printed, "steepest 30 % over 100 m")) << step.printed;
  const Display& d = r.s.display;
  ASSERT_TRUE(d.graphics);
  TrailProfile p;
  ASSERT_TRUE(read_trail_profile(r.s.arena, r.s.trails, r.s.trail_index, 1, p));
  const ProfileFrame frame;
  const ProfileScale scale = profile_scale(p);
  auto column = [&](double metres) {
    return static_cast<int>(
        std::floor(frame.left + metres / 1609.344 / scale.miles * (frame.right - frame.left) + 0.5));
  };
  auto row = [&](double metres) {
    const double feet = metres / 0.3048;
    return static_cast<int>(
        std::floor(frame.bottom -
                   (feet - scale.low_feet) / (scale.high_feet - scale.low_feet) * (frame.bottom - frame.top) + 0.5));
  };
  auto colour_in = [&](int colour, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += display_pixel(d, x, y) == colour;
    return n;
  };
  // The height range holds the trail with a margin, and its ticks are round.
  EXPECT_LT(scale.low_feet, 103 / 0.3048);
  EXPECT_GT(scale.high_feet, 220 / 0.3048);
  EXPECT_EQ(scale.mile_step, 0.1);
  // The profile's ends in the trail's colour.
  EXPECT_EQ(display_pixel(d, column(0), row(103)), 10);
  EXPECT_EQ(display_pixel(d, column(p.points.back().distance_m), row(p.points.back().height_m)), 10);
  // The gap is left open: at its column nothing of the trail's colour lies
  // between the last height before it and the first after it, but the
  // axis colour marks it.
  const ProfilePoint& before = p.points[19];
  const ProfilePoint& after = p.points[20];
  ASSERT_TRUE(after.after_gap);
  const int gap_x = column(after.distance_m);
  EXPECT_EQ(colour_in(10, gap_x, gap_x, row(after.height_m) + 3, row(before.height_m) - 3), 0);
  EXPECT_GT(colour_in(profile_axis_colour, gap_x, gap_x, frame.top, frame.bottom - 1), 100);
  // The steepest stretch is marked within the 30 % part (column 10 to 20 of
  // the map: 270 m to 570 m along the trail).
  const int marked = colour_in(profile_steepest_colour, 0, 639, 0, 479);
  EXPECT_GT(marked, 50);
  EXPECT_EQ(colour_in(profile_steepest_colour, column(270) - 1, column(570) + 1, 0, 479), marked);
  // The three lines across the top, white, the first in two rows.
  for (int line = 0; line < 4; ++line) EXPECT_GT(colour_in(15, 8, 630, 16 * line, 16 * line + 15), 200) << line;
  EXPECT_EQ(colour_in(15, 0, 639, 16 * 4, frame.top - 24), 0);

  // "ps" after it: the same drawing as a page, with the lines and the ticks' labels.
  r.feed("ps");
  const std::string psout = r.folder.read("psout");
  EXPECT_EQ(psout_problem(psout), "");
  EXPECT_EQ(psout_page_count(psout), 1);
  EXPECT_EQ(ghostscript_problem(r.folder.file("psout")), "");
  EXPECT_TRUE(has(psout, "(trail 1 \\(Ramp walk\\): 0.45 mi \\(0.72 km\\), ascent 384 ft \\(117 m\\),) show")) << psout;
  EXPECT_TRUE(has(psout, "(  descent 148 ft \\(45 m\\)) show"));
  EXPECT_TRUE(has(psout, "(highest 1,017 ft, lowest 338 ft, steepest 30 % over 100 m) show"));
  EXPECT_TRUE(has(psout, "(walking time 0 h 18 min \\(Tobler\\), 0 h 20 min \\(Naismith\\)) show"));
  for (const char* tick : {"(0) show", "(0.1) show", "(0.4) show", "(400) show", "(1,000) show"})
    EXPECT_TRUE(has(psout, tick)) << tick;
  EXPECT_TRUE(has(psout, "(mi) show"));
  EXPECT_TRUE(has(psout, "(ft) show"));
}

TEST(ProfileCommands, LongNameWrapsOnTheDrawing) {
  const std::string name = "A name of seventy characters, long enough to need a row of its own....";
  ASSERT_EQ(name.size(), 70u);
  RampSession r("; name: " + name + "\n1 10 " + post(1, 2) + post(5, 2) + "2\n3\n");
  const std::string first = "trail 1 (" + name + "): 0.07 mi (0.12 km), ascent 39 ft (12 m), descent 0 ft (0 m)\n";
  EXPECT_EQ(r.feed("tp 1").printed.substr(0, first.size()), first);
  r.feed("ps");
  // The page's rows: the first line in three, each broken after a comma,
  // then the other two lines: all five rows there are room for.
  const std::string psout = r.folder.read("psout");
  const char* rows[] = {
      "(trail 1 \\(A name of seventy characters,) show",
      "(  long enough to need a row of its own....\\): 0.07 mi \\(0.12 km\\),) show",
      "(  ascent 39 ft \\(12 m\\), descent 0 ft \\(0 m\\)) show",
      "(highest 377 ft, lowest 338 ft, steepest 10 % over 100 m) show",
      "(walking time 0 h 2 min \\(Tobler\\), 0 h 3 min \\(Naismith\\)) show",
  };
  std::size_t from = 0;
  for (const char* row : rows) {
    const std::size_t at = psout.find(row, from);
    EXPECT_NE(at, std::string::npos) << row;
    from = at == std::string::npos ? from : at;
  }
}

// Odd maps and trails: each trail with a profile gets its lines, its drawing
// and a page that Ghostscript renders; the others a line, and the session
// answers every command.
TEST(ProfileCommands, OddMapsAndTrailsDrawAndRender) {
  ASSERT_EQ(std::system("command -v gs >/dev/null 2>&1"), 0) << "Ghostscript missing: run scripts/deps test";
  auto level = [] { return flat_map(40, 40, 500); };
  auto tiny = [] { return flat_map(2, 2, 300); };
  struct Case {
    const char* name;
    MapFixture map;
    std::string trails;
    int profiles;  // trails with a profile
  } cases[] = {
      {"level ground: the height range is the margin alone", level(), "1 14 " + post(1, 1) + post(30, 30) + "2 3", 1},
      {"two points on one spot: a trail of no length", level(), "1 15 " + post(3, 3) + post(3, 3) + "2 3", 1},
      {"a 2 x 2 map", tiny(), "1 9 " + place(5.5, 5.5) + place(25.5, 20.5) + place(10.5, 29.5) + "2 3", 1},
      {"many pieces of one point each", ramp(),
       "1 12 " + post(5, 5) + post(60, 5) + post(6, 6) + post(60, 6) + post(7, 7) + post(60, 7) + "2 3", 1},
      {"the steepest mark on a light red trail", ramp(), "1 12 " + post(1, 1) + post(20, 1) + "2 3", 1},
      {"trails of no point and of one point", ramp(), "1 9 " + post(70, 70) + "2 1 9 " + post(2, 2) + "2 3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.write("map", c.map.bytes());
    folder.write("trails", c.trails);
    Session s;
    s.folder = folder.path;
    session_start(s);
    session_feed(s, "map");
    session_feed(s, "trails");
    ASSERT_EQ(s.trails_present, 1);
    int pages = 0;
    for (int n = 1; n <= static_cast<int>(s.trail_index.trails.size()); ++n) {
      const SessionStep step = session_feed(s, "tp " + std::to_string(n));
      if (s.render_mode == RenderMode::trail_profile && s.profile_trail == n) {
        EXPECT_FALSE(has(step.printed, "enter a command:")) << step.printed;
        EXPECT_TRUE(has(step.printed, "walking time ")) << step.printed;
        EXPECT_TRUE(has(session_feed(s, "ps").printed, "enter a command:"));
        ++pages;
      } else {
        EXPECT_TRUE(has(step.printed, "has no profile")) << step.printed;
      }
    }
    EXPECT_EQ(pages, c.profiles);
    s.ps_file.reset();  // flushed and closed
    const std::string psout = folder.read("psout");
    EXPECT_EQ(psout_problem(psout), "");
    EXPECT_EQ(psout_page_count(psout), pages);
    EXPECT_EQ(ghostscript_problem(folder.file("psout")), "");
  }
}
