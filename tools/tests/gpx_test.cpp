// GPX to trails: tracks, segments, routes, names and colours, the
// coordinates in the viewer's sense, the nudge off the end-of-trail number,
// and the errors of the library and the program.
#include <gtest/gtest.h>

#include "common/map_data_file.h"
#include "gpx/gpx_trails.h"
#include "support/session_runner.h"
#include "tests/geo_fixture.h"

namespace {
// Two tracks (the first with two segments and a name over two lines, the
// second with an empty segment and no name) and a route.
const char* sample_gpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1">
  <trk><name>Ridge&#10;crest</name>
    <trkseg>
      <trkpt lat="36.55" lon="-84.32"><ele>700</ele></trkpt>
      <trkpt lat="36.560001" lon="-84.310000"/>
    </trkseg>
    <trkseg>
      <trkpt lat="36.54" lon="-84.310002"/>
    </trkseg>
  </trk>
  <trk>
    <trkseg></trkseg>
    <trkseg><trkpt lat="36.5" lon="-84.4"/></trkseg>
  </trk>
  <rte><name>Valley road</name>
    <rtept lat="36.6" lon="-84.2"/>
    <rtept lat="36.61" lon="-84.21"/>
  </rte>
</gpx>
)";

MapHeader sample_map() {
  MapHeader h;
  h.lon_origin = 84.31;  // westward positive
  h.lat_origin = 36.54;
  return h;
}
}  // namespace

TEST(GpxTrails, TracksSegmentsRoutesAsTrails) {
  ScratchFolder folder;
  folder.write("walk.gpx", sample_gpx);
  GpxContent gpx;
  int next_colour = 0;
  std::string error;
  ASSERT_TRUE(read_gpx(folder.file("walk.gpx"), next_colour, gpx, error)) << error;
  EXPECT_EQ(next_colour, 3);
  // -84.310002 W is 2 millionths west of the origin: nudged to 3.
  const char* expected =
      "; trail data file: longitude (west positive) and latitude in millionths\n"
      "; of a degree relative to the map's origins\n"
      "; Ridge crest\n1 9\n10000 10000\n0 20001\n2\n"
      "; Ridge crest\n1 9\n3 0\n2\n"
      "; (no name)\n1 10\n90000 -40000\n2\n"
      "; Valley road\n1 12\n-110000 60000\n-100000 70000\n2\n"
      "3\n";
  EXPECT_EQ(trail_file_text(sample_map(), gpx.trails), expected);
}

TEST(GpxTrails, PointsInTheViewersSense) {
  const MapHeader h = sample_map();
  struct Case {
    const char* name;
    double lon, lat;  // east positive
    long long x, y;   // millionths, west positive
  };
  const Case cases[] = {
      {"at the origins", -84.31, 36.54, 0, 0},
      {"west and north", -84.5, 36.6, 190000, 60000},
      {"east and south", -84.0, 36.4, -310000, -140000},
      {"end number nudged", -84.310002, 36.54, 3, 0},
      {"one millionth off it stays", -84.310001, 36.54, 1, 0},
      {"2 as a latitude stays", -84.31, 36.540002, 0, 2},
      {"rounded to the nearest", -84.3100004, 36.5399996, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [x, y] = trail_point(h, c.lon, c.lat);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST(GpxTrails, ColoursCycleOverTracksAndFiles) {
  ScratchFolder folder;
  std::string gpx = "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                    "xmlns=\"http://www.topografix.com/GPX/1/1\">";
  for (int t = 0; t < 4; ++t) gpx += "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk>";
  gpx += "</gpx>";
  folder.write("four.gpx", gpx);
  GpxContent content;
  int next_colour = 0;
  std::string error;
  ASSERT_TRUE(read_gpx(folder.file("four.gpx"), next_colour, content, error)) << error;
  ASSERT_TRUE(read_gpx(folder.file("four.gpx"), next_colour, content, error)) << error;
  std::string colours;
  for (const GpxTrail& t : content.trails) colours += std::to_string(t.colour) + " ";
  EXPECT_EQ(colours, "9 10 12 14 15 9 10 12 ");
}

TEST(GpxTrails, RefusesWhatItCannotRead) {
  ScratchFolder folder;
  folder.write("text.gpx", "not xml at all");
  folder.write("short.map", std::string(100, '\0'));
  MapHeader wide;
  wide.x_last = 30 * 400;  // 401 columns
  std::vector<i16> none;
  std::string error;
  ASSERT_TRUE(write_map_data_file(folder.file("wide.map"), wide, none, error));

  struct GpxCase {
    const char* name;
    const char* file;
  };
  for (const GpxCase& c : {GpxCase{"missing", "none.gpx"}, GpxCase{"not GPX", "text.gpx"}}) {
    SCOPED_TRACE(c.name);
    GpxContent gpx;
    int next_colour = 0;
    error.clear();
    EXPECT_FALSE(read_gpx(folder.file(c.file), next_colour, gpx, error));
    EXPECT_NE(error.find("cannot read GPX file"), std::string::npos) << error;
  }
  struct MapCase {
    const char* name;
    const char* file;
    const char* message;
  };
  const MapCase maps[] = {{"missing", "none.map", "cannot read map data file"},
                          {"short", "short.map", "shorter than its header"},
                          {"too wide", "wide.map", "a grid the viewer refuses"}};
  for (const MapCase& c : maps) {
    SCOPED_TRACE(c.name);
    MapHeader h;
    error.clear();
    EXPECT_FALSE(read_map_data_header(folder.file(c.file), h, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(GpxTrails, ProgramStatusAndFile) {
  ScratchFolder folder;
  folder.write("walk.gpx", sample_gpx);
  folder.write("empty.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                            "xmlns=\"http://www.topografix.com/GPX/1/1\"></gpx>");
  MapHeader h = sample_map();
  h.x_last = h.y_last = 30;
  std::string error;
  ASSERT_TRUE(write_map_data_file(folder.file("map"), h, std::vector<i16>(4, 100), error));
  const std::string program = GPX_PROGRAM;
  const std::string map = " " + folder.file("map") + " " + folder.file("trails") + " ";
  struct Case {
    const char* name;
    std::string arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"written", map + folder.file("walk.gpx"), 0, ""},
      {"no arguments", "", 2, "usage:"},
      {"no tracks", map + folder.file("empty.gpx"), 1, "no track or route"},
      {"missing GPX", map + folder.file("walk.gpx") + " " + folder.file("none.gpx"), 1,
       "cannot read GPX file"},
      {"missing map", " " + folder.file("none.map") + " x " + folder.file("walk.gpx"), 1,
       "cannot read map data file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(folder.file("trails").c_str());
    std::string err;
    EXPECT_EQ(run_program(program + c.arguments, folder, err), c.status);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(folder.exists("trails"), c.status == 0);
  }
  EXPECT_EQ(run_program(program + map + folder.file("walk.gpx"), folder, error), 0);
  EXPECT_EQ(folder.read("trails").substr(folder.read("trails").size() - 4), "2\n3\n");
}
