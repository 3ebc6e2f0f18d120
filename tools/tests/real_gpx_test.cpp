// A real GPX file, east of Greenwich and south of the equator, converted
// for a map made around one of its points: the viewer keeps exactly the
// points that lie on the map, each where it truly lies, in its track's
// colour, with points put in along the straight lines between them, and
// splits the track where it leaves the map and comes back.
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/map_data_file.h"
#include "support/session_runner.h"
#include "tests/geo_fixture.h"

namespace {
// Debian's r-cran-rgdal: two tracks logged near Dunedin, New Zealand.
const char* real_gpx = "/usr/lib/R/site-library/rgdal/vectors/test_trk2.gpx";

struct Point {
  double lon, lat;  // degrees, east and north positive
  double x, y;      // true UTM zone 59 S position, metres
};

// The file's track points, one list per track segment in file order, read
// through the GPX driver's point layer (not the track lines the converter
// reads) and placed in UTM zone 59 S by OGR.
std::vector<std::vector<Point>> track_points(const char* path) {
  GDALAllRegister();
  std::vector<std::vector<Point>> segments;
  GDALDataset* gpx = GDALDataset::Open(path, GDAL_OF_VECTOR | GDAL_OF_READONLY);
  if (!gpx) return segments;
  OGRSpatialReference geographic, utm;
  geographic.importFromEPSG(4326);
  utm.importFromEPSG(32759);
  geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> to_utm(
      OGRCreateCoordinateTransformation(&geographic, &utm));
  OGRLayer* layer = gpx->GetLayerByName("track_points");
  long long last_track = -1, last_segment = -1;
  for (const auto& feature : *layer) {
    const long long track = feature->GetFieldAsInteger64("track_fid");
    const long long segment = feature->GetFieldAsInteger64("track_seg_id");
    if (track != last_track || segment != last_segment) segments.emplace_back();
    last_track = track, last_segment = segment;
    const OGRPoint* p = feature->GetGeometryRef()->toPoint();
    Point point{p->getX(), p->getY(), p->getX(), p->getY()};
    to_utm->Transform(1, &point.x, &point.y);
    segments.back().push_back(point);
  }
  GDALClose(gpx);
  return segments;
}

double distance_to_segment(double x, double y, const Point& a, const Point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}
}  // namespace

TEST(RealGpx, PointsOnTheMapWhereTheyTrulyLie) {
  if (access(real_gpx, R_OK) != 0) GTEST_SKIP() << real_gpx << " is not installed";
  const auto segments = track_points(real_gpx);
  ASSERT_EQ(segments.size(), 2u);
  ASSERT_EQ(segments[0].size() + segments[1].size(), 27u);

  // A gentle plane, 250 to 750 m over the map, in longitude and latitude
  // around the twelfth point of the first track; the 400 x 400 map (12 km
  // a side, UTM zone 59 S) centred there holds that track's start and end
  // but not its westward loop, and none of the second track, 40 km away.
  const double lon0 = 170.714671332, lat0 = -45.794739202;
  auto plane = [&](double lon, double lat) {
    return 500 + 1500 * (lon - lon0) + 2500 * (lat - lat0);
  };
  SessionRun r;
  write_lonlat_geotiff(r.folder.file("dem.tif"), lon0, lat0, 0.12, plane);
  std::string err;
  ASSERT_EQ(run_program(std::string(MKMAP_PROGRAM) + " --centre 170.714671332 -45.794739202 " +
                            "--size 400 400 " + r.folder.file("dem.tif") + " " +
                            r.folder.file("map"),
                        r.folder, err),
            0)
      << err;
  ASSERT_EQ(run_program(std::string(GPX_PROGRAM) + " " + r.folder.file("map") + " " +
                            r.folder.file("trails") + " " + real_gpx,
                        r.folder, err),
            0)
      << err;
  MapHeader h;
  ASSERT_TRUE(read_map_data_header(r.folder.file("map"), h, err)) << err;
  ASSERT_EQ(h.nx, 400);
  ASSERT_EQ(h.ny, 400);

  // Each track named on a comment line of its own, the colours in turn.
  const std::string text = r.folder.read("trails");
  EXPECT_NE(text.find("\n; name: 15-NOV-08TWEE #2\n1 9\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n; name: ACTIVE LOG\n1 10\n"), std::string::npos) << text;

  // What the viewer should keep: runs of points on the map, one piece per
  // run, and a piece without points for a segment that never enters it.
  // No point lies so near an edge that a few metres would change that.
  struct Expected {
    int colour;
    std::vector<const Point*> points;
  };
  const int colours[] = {9, 10};
  std::vector<Expected> expected;
  for (std::size_t t = 0; t < segments.size(); ++t) {
    bool inside = false;
    const std::size_t first_piece = expected.size();
    for (const Point& p : segments[t]) {
      const double margin = std::fmin(std::fmin(p.x - h.x_first, h.x_last - p.x),
                                      std::fmin(p.y - h.y_first, h.y_last - p.y));
      ASSERT_GT(std::fabs(margin), 50) << p.lon << " " << p.lat;
      if (margin > 0 && !inside) expected.push_back({colours[t], {}});
      inside = margin > 0;
      if (inside) expected.back().points.push_back(&p);
    }
    if (expected.size() == first_piece) expected.push_back({colours[t], {}});
  }
  // The first track's first three points and its last twelve; nothing of
  // the second.
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(expected[0].points.size(), 3u);
  EXPECT_EQ(expected[1].points.size(), 12u);
  EXPECT_EQ(expected[2].points.size(), 0u);

  r.run({"map", "trails", "v", "f", "q"});
  ASSERT_EQ(r.status, 0);
  const std::string& console = r.console.output;
  for (const char* message : {"error1", "error3", "There is an error", "too large"})
    EXPECT_EQ(console.find(message), std::string::npos) << message << "\n" << console;
  EXPECT_EQ(r.session.trails_present, 1);

  bool ok = false;
  const std::vector<Piece> pieces = store_pieces(r.session, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(pieces.size(), expected.size());
  for (std::size_t n = 0; n < pieces.size(); ++n) {
    SCOPED_TRACE("piece " + std::to_string(n));
    EXPECT_EQ(pieces[n].colour, expected[n].colour);
    const std::vector<const Point*>& own = expected[n].points;
    // The track's own points in order, each where it truly lies; between
    // them and up to the map's edge the points put in along the straight
    // line, no two stored points more than 30 m apart.
    std::size_t m = 0;  // the next own point to meet
    for (std::size_t q = 0; q < pieces[n].points.size(); ++q) {
      const std::vector<int>& word = pieces[n].points[q];
      if (q > 0) {
        const std::vector<int>& before = pieces[n].points[q - 1];
        EXPECT_LE(std::hypot(word[0] - before[0], word[1] - before[1]), 33) << q;
      }
      const double x = word[0] + h.x_first, y = word[1] + h.y_first;
      if (m < own.size() && std::hypot(x - own[m]->x, y - own[m]->y) < 3.0) {
        EXPECT_NEAR(word[2], plane(own[m]->lon, own[m]->lat), 2.0) << q;
        ++m;
        continue;
      }
      ASSERT_FALSE(own.empty());
      const Point& a = m > 0 ? *own[m - 1] : *(own[0] - 1);
      const Point& b = m < own.size() ? *own[m] : *(own.back() + 1);
      EXPECT_LT(distance_to_segment(x, y, a, b), 3.0) << q;
    }
    EXPECT_EQ(m, own.size());
  }
}
