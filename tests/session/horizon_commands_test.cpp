// The skyline commands in whole sessions on the bundled example: the CSV's
// header, rows and places; the Stellarium folder's two files parsed back;
// the names "hz" refuses; a session that turns the correction off again is
// byte for byte one that never touched it, and one that turns it on sees
// less; the sun's three lines; the panorama on the screen and on a page.
#include "session/horizon_commands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <sstream>

#include "render/panorama.h"
#include "session/session.h"
#include "support/example_session.h"
#include "support/map_fixture.h"
#include "support/psout_check.h"
#include "support/session_runner.h"
#include "view/map_georeference.h"

namespace {
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<double> fields(const std::string& line, char separator) {
  std::vector<double> out;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) out.push_back(std::stod(field));
  return out;
}

// "section/key" -> value of a simple INI text.
std::map<std::string, std::string> ini_values(const std::string& text) {
  std::map<std::string, std::string> values;
  std::string section;
  for (const std::string& line : lines_of(text)) {
    if (line.empty()) continue;
    if (line.front() == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos) {
      ADD_FAILURE() << "not a key: " << line;
      continue;
    }
    values[section + "/" + line.substr(0, equals)] = line.substr(equals + 3);
  }
  return values;
}
}  // namespace

TEST(HorizonCommands, CsvHasItsHeaderAndARowForEachTenthOfADegree) {
  ExampleSession e(RIDGEVIEW_SOURCE_DIR);
  const SessionStep step = e.feed("hz skyline.csv");
  EXPECT_TRUE(has(step.printed, "skyline.csv: 3600 azimuths, skyline up to ")) << step.printed;
  const std::vector<std::string> lines = lines_of(e.folder.read("skyline.csv"));
  ASSERT_EQ(lines.size(), 3601u);
  EXPECT_EQ(lines[0], "azimuth_deg,elevation_deg,distance_m,longitude_deg,latitude_deg,edge");
  // The example's map lies between these degrees (east-positive).
  int edges = 0;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    SCOPED_TRACE(lines[k]);
    const std::vector<double> v = fields(lines[k], ',');
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[0], static_cast<double>(k - 1) / 10, 1e-9);
    EXPECT_GT(v[1], -90);
    EXPECT_LT(v[1], 90);
    EXPECT_GT(v[2], 0);
    EXPECT_LT(v[2], 12000 * std::sqrt(2.0));
    EXPECT_GT(v[3], -84.30);
    EXPECT_LT(v[3], -84.12);
    EXPECT_GT(v[4], 36.20);
    EXPECT_LT(v[4], 36.34);
    EXPECT_TRUE(v[5] == 0 || v[5] == 1);
    edges += static_cast<int>(v[5]);
  }
  // From the first eye the far edge is the skyline in part, not everywhere.
  EXPECT_GT(edges, 100);
  EXPECT_LT(edges, 3500);
}

// The row toward a skyline point is the point's own bearing from the eye,
// from true north: the map's grid is turned by the UTM convergence.
TEST(HorizonCommands, AzimuthsAreFromTrueNorth) {
  ExampleSession e(RIDGEVIEW_SOURCE_DIR);
  e.feed("hz skyline.csv");
  const std::vector<std::string> lines = lines_of(e.folder.read("skyline.csv"));
  const double east0 = -(e.s.view.view_lon + e.s.map.lon_origin), north0 = e.s.view.view_lat + e.s.map.lat_origin;
  const double pi = 3.14159265358979323846;
  for (std::size_t k = 1; k < lines.size(); k += 97) {
    SCOPED_TRACE(lines[k]);
    const std::vector<double> v = fields(lines[k], ',');
    if (v[2] < 2000) continue;  // too near for the bearing to be read off the degrees
    // Bearing on the sphere, enough at these few kilometres.
    const double dlon = (v[3] - east0) * std::cos(north0 * pi / 180), dlat = v[4] - north0;
    double bearing = std::atan2(dlon, dlat) * 180 / pi;
    if (bearing < 0) bearing += 360;
    double off = std::fabs(bearing - v[0]);
    off = std::min(off, 360 - off);
    EXPECT_LT(off, 0.2);
  }
}

TEST(HorizonCommands, StellariumFolderParsesBack) {
  ExampleSession e(RIDGEVIEW_SOURCE_DIR);
  e.feed("hz skyline.csv");
  const SessionStep step = e.feed("hz landscape/");
  EXPECT_TRUE(has(step.printed, "landscape/: 3600 azimuths")) << step.printed;
  const std::map<std::string, std::string> ini = ini_values(e.folder.read("landscape/landscape.ini"));
  EXPECT_EQ(ini.at("landscape/type"), "polygonal");
  EXPECT_EQ(ini.at("landscape/polygonal_horizon_list"), "horizon.txt");
  EXPECT_EQ(ini.at("landscape/polygonal_horizon_list_mode"), "azDeg_altDeg");
  EXPECT_EQ(ini.at("landscape/polygonal_angle_rotatez"), "0");
  EXPECT_FALSE(ini.at("landscape/name").empty());
  EXPECT_EQ(ini.at("location/planet"), "Earth");
  EXPECT_NEAR(std::stod(ini.at("location/latitude")), e.s.view.view_lat + e.s.map.lat_origin, 1e-6);
  EXPECT_NEAR(std::stod(ini.at("location/longitude")), -(e.s.view.view_lon + e.s.map.lon_origin), 1e-6);
  EXPECT_NEAR(std::stod(ini.at("location/altitude")), 10 * e.s.view.view_z, 0.5);
  // The list holds the CSV's azimuths and elevations, a pair a line.
  const std::vector<std::string> list = lines_of(e.folder.read("landscape/horizon.txt"));
  const std::vector<std::string> csv = lines_of(e.folder.read("skyline.csv"));
  ASSERT_EQ(list.size(), 3600u);
  for (std::size_t k = 0; k < list.size(); k += 7) {
    SCOPED_TRACE(list[k]);
    const std::vector<double> pair = fields(list[k], ' '), row = fields(csv[k + 1], ',');
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0], row[0]);
    EXPECT_EQ(pair[1], row[1]);
  }
}

// Each line in a session of its own, in a folder holding the example, a
// folder "adir", a file "afile" and a table "notes.csv" of someone else's.
TEST(HorizonCommands, NamesThatHzRefuses) {
  struct Case {
    std::string line;
    const char* printed;
    const char* written;  // a file the line makes, or ""
  } cases[] = {
      {"hz out.txt", "can't write out.txt: give a name ending in .csv (a table) or in / (a Stellarium landscape folder)\n", ""},
      {"hz adir", "give a name ending in .csv", ""},
      {"hz .csv", "give a name ending in .csv", ""},
      {"hz psout", "give a name ending in .csv", ""},
      {"hz afile/", "can't write afile/: not a folder\n", ""},
      {"hz afile/x.csv", "can't write afile/x.csv: ", ""},
      {"hz missing/x.csv", "can't write missing/x.csv: ", ""},
      {"hz adir/", "adir/: 3600 azimuths", "adir/landscape.ini"},
      {"hz new/", "new/: 3600 azimuths", "new/horizon.txt"},
      {"hz adir/x.csv", "adir/x.csv: 3600 azimuths", "adir/x.csv"},
      {"hz jacksboro.map.csv", "jacksboro.map.csv: 3600", "jacksboro.map.csv"},
      {"hz  my skyline.csv ", "my skyline.csv: 3600", "my skyline.csv"},
      {"hz my landscape/", "my landscape/: 3600", "my landscape/landscape.ini"},
      {"hz notes.csv", "can't write notes.csv: it is not a skyline table written by this viewer; give another name\n", ""},
      {std::string("hz a\0b.csv", 10), "hz: the file name holds a null byte; nothing written\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ExampleSession e(RIDGEVIEW_SOURCE_DIR);
    ASSERT_EQ(::mkdir(e.folder.file("adir").c_str(), 0755), 0);
    e.folder.write("afile", "kept");
    e.folder.write("notes.csv", "a,b\n1,2\n");
    const SessionStep step = e.feed(c.line);
    EXPECT_TRUE(has(step.printed, c.printed)) << step.printed;
    EXPECT_EQ(e.folder.read("afile"), "kept");
    EXPECT_EQ(e.folder.read("notes.csv"), "a,b\n1,2\n");
    if (*c.written) {
      EXPECT_TRUE(e.folder.exists(c.written));
    }
  }
}

// Never over a file the run holds: the map, the trails and psout, by any
// name that leads to them.
TEST(HorizonCommands, NeverOverAFileTheRunHolds) {
  ExampleSession e(RIDGEVIEW_SOURCE_DIR);
  e.feed("ps");
  const std::string map = e.folder.read("jacksboro.map"), psout = e.folder.read("psout");
  ASSERT_EQ(::symlink("jacksboro.map", e.folder.file("map.csv").c_str()), 0);
  ASSERT_EQ(::link(e.folder.file("psout").c_str(), e.folder.file("pages.csv").c_str()), 0);
  ASSERT_EQ(::mkdir(e.folder.file("land").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("../jacksboro.trails", e.folder.file("land/horizon.txt").c_str()), 0);
  const std::string trails = e.folder.read("jacksboro.trails");
  struct Case {
    const char* line;
    const char* printed;
  } cases[] = {
      {"hz map.csv", "can't write map.csv: it is a symbolic link; give another name\n"},
      {"hz pages.csv", "can't write pages.csv: the viewer is reading or writing it\n"},
      {"hz land/", "can't write land/horizon.txt: it is a symbolic link; give another name\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_TRUE(has(e.feed(c.line).printed, c.printed));
  }
  EXPECT_EQ(e.folder.read("jacksboro.map"), map);
  EXPECT_EQ(e.folder.read("psout"), psout);
  EXPECT_EQ(e.folder.read("jacksboro.trails"), trails);
  EXPECT_FALSE(e.folder.exists("land/landscape.ini"));
}

TEST(HorizonCommands, CurvatureOffIsTodaysSessionAndOnSeesLess) {
  const std::vector<std::string> drawings = {"sk 1", "v", "ps", "f", "ps", "lb", "v", "ps", "map", "ps", "wv seen.tif"};
  auto run = [&](const std::vector<std::string>& before, std::string& psout, std::string& raster) {
    ExampleSession e(RIDGEVIEW_SOURCE_DIR);
    for (const std::string& line : before) e.feed(line);
    std::string printed;
    for (const std::string& line : drawings) printed += e.feed(line).printed;
    psout = e.folder.read("psout");
    raster = e.folder.read("seen.tif");
    return printed;
  };
  std::string psout_plain, raster_plain, psout_off, raster_off, psout_on, raster_on;
  const std::string plain = run({}, psout_plain, raster_plain);
  const std::string off = run({"cr 0.13", "cr 1"}, psout_off, raster_off);
  const std::string on = run({"cr 0"}, psout_on, raster_on);
  EXPECT_EQ(off, plain);
  EXPECT_EQ(psout_off, psout_plain);
  EXPECT_EQ(raster_off, raster_plain);
  EXPECT_NE(psout_on, psout_plain);
  // "wv" prints the share seen: less of the map with the Earth curving away.
  auto share = [](const std::string& printed) {
    const std::size_t at = printed.find("seen.tif: ");
    return std::stod(printed.substr(at + 10));
  };
  EXPECT_LT(share(on), share(plain));
}

TEST(HorizonCommands, CurvatureCommandMessages) {
  struct Case {
    const char* line;
    const char* printed;
    bool error;
    double coefficient;  // the view's afterwards
  } cases[] = {
      {"cr 0.13", "curvature and refraction on, k = 0.13\n", false, 0.87 / (2 * 6371000.0)},
      {"cr 0", "curvature and refraction on, k = 0\n", false, 1 / (2 * 6371000.0)},
      {"cr -1", "curvature and refraction on, k = -1\n", false, 2 / (2 * 6371000.0)},
      {"cr 1", "curvature and refraction off (k = 1)\n", false, 0},
      {"cr  0.25  ", "k = 0.25\n", false, 0.75 / (2 * 6371000.0)},
      {"cr 1.01", "the refraction coefficient lies between -1 and 1\n", false, 0},
      {"cr -2", "the refraction coefficient lies between -1 and 1\n", false, 0},
      {"cr", "ERROR, try again", true, 0},
      {"cr x", "ERROR, try again", true, 0},
      {"cr 0.1x", "ERROR, try again", true, 0},
      {"cr 1e-1", "ERROR, try again", true, 0},
      {"cr nan", "ERROR, try again", true, 0},
      {"cr inf", "ERROR, try again", true, 0},
      {"cr 0.1 0.2", "ERROR, try again", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ExampleSession e(RIDGEVIEW_SOURCE_DIR);
    const SessionStep step = e.feed(c.line);
    EXPECT_TRUE(has(step.printed, c.printed)) << step.printed;
    EXPECT_EQ(has(step.printed, "ERROR"), c.error);
    EXPECT_NEAR(e.s.view.curvature, c.coefficient, 1e-15);
  }
}

TEST(HorizonCommands, SunLinesOnTheExample) {
  ExampleSession e(RIDGEVIEW_SOURCE_DIR);
  const std::string printed = e.feed("sun 2026-12-21 -5").printed;
  const std::vector<std::string> lines = lines_of(printed);
  ASSERT_GE(lines.size(), 3u);
  int hh, mm, ss, h2, m2, s2;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "sunrise over the skyline %d:%d:%d   over a level horizon %d:%d:%d", &hh,
                        &mm, &ss, &h2, &m2, &s2), 6) << lines[0];
  // The winter sun rises over a level horizon there at about 07:44 EST;
  // from the eye, 850 m up, the map's edge lies lower, but the sea horizon
  // bounds the skyline: no earlier over it.
  EXPECT_NEAR(h2 * 60 + m2, 7 * 60 + 44, 2);
  EXPECT_GE(hh * 3600 + mm * 60 + ss, h2 * 3600 + m2 * 60 + s2);
  ASSERT_EQ(std::sscanf(lines[1].c_str(), "sunset over the skyline %d:%d:%d   over a level horizon %d:%d:%d", &hh,
                        &mm, &ss, &h2, &m2, &s2), 6) << lines[1];
  EXPECT_NEAR(h2 * 60 + m2, 17 * 60 + 26, 2);
  // It sets behind the ridge in the south-west first.
  EXPECT_LT(hh * 3600 + mm * 60 + ss, h2 * 3600 + m2 * 60 + s2 - 10 * 60);
  int lost;
  ASSERT_EQ(std::sscanf(lines[2].c_str(), "sunlight lost to the terrain: %d minutes", &lost), 1) << lines[2];
  EXPECT_GE(lost, 0);
  EXPECT_LT(lost, 120);
}

// A level map on Svalbard (15.6 E, 78.2 N), the eye 600 m above it: no
// sunrise at midwinter, no sunset at midsummer, said in place of the times
// (the map's edge, 21 degrees below the eye, is no horizon to rise over).
TEST(HorizonCommands, SunInThePolarNightAndTheMidnightSun) {
  MapFixture svalbard = flat_map(50, 50, 10);
  svalbard.lon_origin = -15.6;  // westward positive
  svalbard.lat_origin = 78.2;
  svalbard.coef[19] = 1e-4 * 3 * 20;  // the eye 20 posts north of the first row
  struct Case {
    const char* line;
    const char* printed;
  } cases[] = {
      {"sun 2026-12-21 1",
       "sunrise over the skyline none, below it all day   over a level horizon none, below it all day\n"
       "sunset over the skyline none, below it all day   over a level horizon none, below it all day\n"
       "sunlight lost to the terrain: 0 minutes\n"},
      {"sun 2026-06-21",
       "sunrise over the skyline none, above it all day   over a level horizon none, above it all day\n"
       "sunset over the skyline none, above it all day   over a level horizon none, above it all day\n"
       "sunlight lost to the terrain: 0 minutes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SessionRun r;
    r.folder.write("map", svalbard.bytes());
    r.run({"map", "", c.line});
    EXPECT_TRUE(has(r.console.output, c.printed)) << r.console.output;
  }
}

TEST(HorizonCommands, PanoramaOnTheScreenAndOnAPage) {
  ExampleSession e(RIDGEVIEW_SOURCE_DIR);
  e.feed("lb");
  e.feed("sun 2026-06-21 -4");
  e.feed("pan");
  EXPECT_EQ(e.s.render_mode, RenderMode::panorama);
  EXPECT_TRUE(e.s.display.graphics);
  // The skyline's colour in the panorama's band, and nothing of it outside.
  int inside = 0, outside = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (display_pixel(e.s.display, x, y) != 10) continue;
      (y >= panorama_top && y <= panorama_bottom ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 640);
  EXPECT_EQ(outside, 0);
  e.feed("ps");
  e.feed("v");
  e.feed("ps");
  const std::string psout = e.folder.read("psout");
  EXPECT_EQ(psout_problem(psout), "");
  EXPECT_EQ(psout_page_count(psout), 2);
  EXPECT_EQ(ghostscript_problem(e.folder.file("psout")), "");
}
