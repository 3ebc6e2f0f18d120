// GPX to trails: tracks, segments, routes, names and colours, the
// coordinates in the viewer's sense, the nudge off the end-of-trail number,
// and the errors of the library and the program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "common/map_data_file.h"
#include "gpx/gpx_trails.h"
#include "gpx/trail_fit.h"
#include "support/session_runner.h"
#include "terrain/named_points.h"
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
      "; name: Ridge crest\n1 9\n10000 10000\n0 20001\n2\n"
      "; name: Ridge crest\n1 9\n3 0\n2\n"
      "; (no name)\n1 10\n90000 -40000\n2\n"
      "; name: Valley road\n1 12\n-110000 60000\n-100000 70000\n2\n"
      "3\n";
  EXPECT_EQ(trail_file_text(sample_map(), gpx.trails), expected);
}

// Points belong to the segment or route being read and to nothing else: a
// trkseg, rte or name nested deeper (inside extensions, say) opens nothing,
// and a point left out is named by its line, in a message of one line.
TEST(GpxTrails, PointsTakenOnlyFromTheSegmentOrRouteBeingRead) {
  struct Case {
    const char* name;
    const char* body;      // the gpx element's content, from line 2
    const char* trails;    // "NAME: lon lat, ...; ..." of the trails read
    const char* rejected;  // the lines of the points left out, "LINE why; ..."
  };
  const Case cases[] = {
      {"segment inside extensions, then a real one",
       "<trk><name>A</name><extensions><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></extensions>\n"
       "<trkseg><trkpt lat=\"2\" lon=\"2\"/></trkseg></trk>",
       "A: 2 2", "2 track point left out: it is not in a track's segment"},
      {"segment inside a segment",
       "<trk><trkseg><trkpt lat=\"1\" lon=\"1\"/>\n"
       "<trkseg><trkpt lat=\"2\" lon=\"2\"/></trkseg></trkseg></trk>",
       ": 1 1", "3 track point left out: it is not in a track's segment"},
      {"route inside a track", "<trk><rte><rtept lat=\"1\" lon=\"1\"/></rte></trk>", "",
       "2 route point left out: it is not in a route"},
      {"track point without a segment", "<trk>\n<trkpt lat=\"1\" lon=\"1\"/></trk>", "",
       "3 track point left out: it is not in a track's segment"},
      {"route point inside extensions",
       "<rte><rtept lat=\"1\" lon=\"1\"/><extensions>\n<rtept lat=\"2\" lon=\"2\"/></extensions></rte>",
       ": 1 1", "3 route point left out: it is not in a route"},
      {"track below the top level",
       "<extensions><trk><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk></extensions>", "",
       "2 track point left out: it is not in a track's segment"},
      {"names nested deeper are not the track's",
       "<trk><extensions><name>X</name></extensions><name>B<name>Y</name>C</name>"
       "<trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk>",
       "BYC: 1 1", ""},
      {"a line end in a latitude", "<trk><trkseg><trkpt lat=\"4&#10;7\" lon=\"1\"/></trkseg></trk>", "",
       "2 track point left out: latitude '4?7' is not a latitude (-90 to 90)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.write("t.gpx",
                 std::string("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n") + c.body + "</gpx>\n");
    GpxContent gpx;
    int next_colour = 0;
    std::string error;
    ASSERT_TRUE(read_gpx(folder.file("t.gpx"), next_colour, gpx, error)) << error;
    std::string trails, rejected;
    for (const GpxTrail& t : gpx.trails) {
      trails += (trails.empty() ? "" : "; ") + t.name + ":";
      for (const auto& [lon, lat] : t.points)
        trails += " " + std::to_string(static_cast<int>(lon)) + " " + std::to_string(static_cast<int>(lat)) + ",";
      trails.pop_back();
    }
    const std::string prefix = folder.file("t.gpx") + ":";
    for (const std::string& why : gpx.rejected) {
      ASSERT_EQ(why.rfind(prefix, 0), 0u) << why;
      std::string line = why.substr(prefix.size());
      line.replace(line.find(": "), 2, " ");
      rejected += (rejected.empty() ? "" : "; ") + line;
    }
    EXPECT_EQ(trails, c.trails);
    EXPECT_EQ(rejected, c.rejected);
  }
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

namespace {
// A 400 x 400 map around (10 E, 47 N) on a 100 m plane, made by the
// converter: the smallest trail store the viewer has.
void make_large_map(const ScratchFolder& folder) {
  write_lonlat_geotiff(folder.file("dem.tif"), 10.0, 47.0, 0.15,
                       [](double, double) { return 100.0; });
  std::string err;
  ASSERT_EQ(run_program(std::string(MKMAP_PROGRAM) + " --centre 10 47 --size 400 400 " +
                            folder.file("dem.tif") + " " + folder.file("map"),
                        folder, err),
            0)
      << err;
}

// Runs the trail converter; its standard output in out.
int run_gpx(const SessionRun& r, const std::string& arguments, std::string& out, std::string& err) {
  const int status = run_program("{ " + std::string(GPX_PROGRAM) + " " + arguments + " > " +
                                     r.folder.file("stdout") + "; }",
                                 r.folder, err);
  out = r.folder.read("stdout");
  return status;
}
}  // namespace

// What the viewer keeps of the converter's trails: a track kilometres
// long in two points comes back as points at most 30 m apart; 40,000 points
// a few decimetres apart along waves, more than the store holds, come back
// simplified to fit, the first and last kept. In both the viewer shows the trails.
TEST(GpxTrails, DenseEnoughAndFittedToTheViewersStore) {
  struct Case {
    const char* name;
    int points;          // along the track, from 9.96 E to 10.04 E about 47 N
    double wave_lat;     // degrees north and south of 47 N, three waves along
    const char* report;  // in the standard output
  };
  const Case cases[] = {
      {"two points 6 km apart", 2, 0, "densified: "},
      {"40,000 points", 40000, 0.005, "simplified to fit the viewer's trail store: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRun r;
    make_large_map(r.folder);
    std::string body = "<trk><trkseg>";
    for (int n = 0; n < c.points; ++n) {
      char point[96];
      const double lat = 47 + c.wave_lat * std::sin(6 * std::acos(-1.0) * n / c.points);
      std::snprintf(point, sizeof point, "<trkpt lat=\"%.7f\" lon=\"%.7f\"/>\n", lat,
                    9.96 + 0.08 * n / (c.points - 1));
      body += point;
    }
    r.folder.write("walk.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                               "xmlns=\"http://www.topografix.com/GPX/1/1\">" +
                                   body + "</trkseg></trk></gpx>");
    std::string out, err;
    ASSERT_EQ(run_gpx(r, r.folder.file("map") + " " + r.folder.file("trails") + " " +
                             r.folder.file("walk.gpx"),
                      out, err),
              0)
        << err;
    EXPECT_NE(out.find(c.report), std::string::npos) << out;

    r.run({"map", "trails", "q"});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.console.output.find("too large"), std::string::npos) << r.console.output;
    EXPECT_EQ(r.session.trails_present, 1);
    bool ok = false;
    const std::vector<Piece> pieces = store_pieces(r.session, ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(pieces.size(), 1u);
    const auto& points = pieces[0].points;
    ASSERT_GT(points.size(), 200u);  // 6 km at 30 m
    ASSERT_LT(points.size(), 32196u);  // the store's 96,588 words
    for (std::size_t q = 1; q < points.size(); ++q)
      ASSERT_LE(std::hypot(points[q][0] - points[q - 1][0], points[q][1] - points[q - 1][1]), 33)
          << q;
    // The ends where the track's ends are: 6.1 km apart, east to west.
    EXPECT_NEAR(points.back()[0] - points.front()[0], 6080, 40);
  }
}

// Waypoints with a name on the map go to the named-points file beside the
// trail file, longitude positive west; the others are left out, a name
// starting with '#' with a message. Without waypoints on the map no file is
// written, unless one is named.
TEST(GpxTrails, NamedPointsFile) {
  SessionRun r;
  make_large_map(r.folder);
  const std::string track = "<trk><trkseg><trkpt lat=\"47\" lon=\"10\"/></trkseg></trk>";
  auto gpx = [](const std::string& body) {
    return "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           body + "</gpx>\n";
  };
  r.folder.write("walk.gpx",
                 gpx("<wpt lat=\"47.01\" lon=\"10.02\"><ele>5</ele><name>Hut</name></wpt>\n"
                     "<wpt lat=\"47\" lon=\"11\"><name>Far away</name></wpt>\n"
                     "<wpt lat=\"46.99\" lon=\"9.98\"><name>Col&#9;du\nnord</name></wpt>\n"
                     "<wpt lat=\"47\" lon=\"10\"><name>#5</name></wpt>\n"
                     "<wpt lat=\"47\" lon=\"10\"></wpt>\n" +
                     track));
  r.folder.write("track.gpx", gpx(track));
  const std::string map = r.folder.file("map") + " ";
  struct Case {
    const char* name;
    std::string arguments;
    const char* points_file;  // "" when none is to be written
    const char* text;
  };
  const Case cases[] = {
      {"beside the trail file", map + r.folder.file("walk.trails") + " " + r.folder.file("walk.gpx"),
       "walk.points",
       "# named points: name, longitude (west positive), latitude in degrees, tab-separated\n"
       "Hut\t-10.020000\t47.010000\n"
       "Col du nord\t-9.980000\t46.990000\n"},
      {"none on the map", map + r.folder.file("track.trails") + " " + r.folder.file("track.gpx"),
       "", ""},
      {"named though none", "--points " + r.folder.file("named") + " " + map +
                                r.folder.file("x.trails") + " " + r.folder.file("track.gpx"),
       "named",
       "# named points: name, longitude (west positive), latitude in degrees, tab-separated\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out, err;
    ASSERT_EQ(run_gpx(r, c.arguments, out, err), 0) << err;
    if (*c.points_file) {
      EXPECT_EQ(r.folder.read(c.points_file), c.text);
      EXPECT_NE(out.find(std::string(c.points_file) + ": "), std::string::npos) << out;
    } else {
      EXPECT_FALSE(r.folder.exists("track.points"));
    }
  }
  std::string out, err;
  run_gpx(r, cases[0].arguments, out, err);
  EXPECT_NE(err.find("waypoint '#5' left out: a name may not begin with '#'"), std::string::npos)
      << err;
}

// Every point the converter writes is read back by the viewer's own reader
// under the name written, and a name the reader would drop or misread (a
// comment after blanks, a blank name) is left out with a message instead.
TEST(GpxTrails, EveryNamedPointWrittenIsReadBack) {
  SessionRun r;
  make_large_map(r.folder);
  struct Case {
    const char* given;  // the name element's text in the GPX file
    const char* read;   // the name the viewer reads, or "" for none written
    const char* message;  // on the standard error when left out
  };
  const Case cases[] = {
      {" #hidden", "", "waypoint ' #hidden' left out: a name may not begin with '#'"},
      {"&#9;#tab", "", "waypoint ' #tab' left out: a name may not begin with '#'"},
      {"   ", "", "waypoint '   ' left out: its name is blank"},
      {"&#9;&#13;", "", "waypoint '  ' left out: its name is blank"},
      {"&#9;tabbed", "tabbed", ""},
      {"  Pass  ", "Pass", ""},
      {"H\xc3\xbctte am Grat\n", "H\xc3\xbctte am Grat", ""},
      {"&#160;non-breaking", "\xc2\xa0non-breaking", ""},  // not a blank the viewer trims
      {"Gipfel #2", "Gipfel #2", ""},
  };
  std::string body = "<trk><trkseg><trkpt lat=\"47\" lon=\"10\"/></trkseg></trk>\n";
  for (const Case& c : cases)
    body += "<wpt lat=\"47.001\" lon=\"10.001\"><name>" + std::string(c.given) + "</name></wpt>\n";
  r.folder.write("walk.gpx", "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                             "xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
                                 body + "</gpx>\n");
  std::string out, err;
  ASSERT_EQ(run_gpx(r, r.folder.file("map") + " " + r.folder.file("walk.trails") + " " +
                           r.folder.file("walk.gpx"),
                    out, err),
            0)
      << err;

  std::string messages;
  std::FILE* points = std::fopen(r.folder.file("walk.points").c_str(), "r");
  ASSERT_NE(points, nullptr);
  const std::vector<NamedPoint> read = load_named_points(points, "walk.points", messages);
  std::fclose(points);
  EXPECT_EQ(messages, "");
  std::size_t at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    if (*c.read) {
      ASSERT_LT(at, read.size());
      EXPECT_EQ(read[at++].name, c.read);
    } else {
      EXPECT_NE(err.find(std::string(c.message) + "\n"), std::string::npos) << err;
    }
  }
  EXPECT_EQ(at, read.size());
  EXPECT_NE(out.find(": " + std::to_string(read.size()) + " named points\n"), std::string::npos)
      << out;
}

// A hand-made map whose grid lies in no UTM zone: nothing is densified or
// simplified, and trails beyond the store are refused at once.
TEST(GpxTrails, MapInNoUtmZoneIsNeitherDensifiedNorSimplified) {
  MapHeader h = sample_map();
  h.x_last = h.y_last = 30;  // 2 x 2 posts; every point maps to the origin
  h.nx = h.ny = 2;
  UtmFrame frame;
  EXPECT_FALSE(map_utm_frame(h, frame));
  struct Case {
    const char* name;
    std::size_t points;
    bool fits;
  };
  for (const Case& c : {Case{"fits", 1000, true}, Case{"beyond the store", 90000, false}}) {
    SCOPED_TRACE(c.name);
    std::vector<GpxTrail> trails = {{"walk", 9, {}}};
    for (std::size_t n = 0; n < c.points; ++n) trails[0].points.emplace_back(-84.3, 36.5 + 1e-5 * static_cast<double>(n));
    TrailFit fit;
    EXPECT_EQ(fit_trails(h, nullptr, trails, fit), c.fits);
    EXPECT_EQ(fit.added, 0);
    EXPECT_EQ(fit.capacity, (513177 - 2 * 4) / 2);
    if (c.fits) {
      EXPECT_EQ(fit.trails[0].points.size(), c.points);
    }
  }
}
