// Map making: round trips through the viewer's conversions in several UTM
// zones, known answers from a plane and a cone (also as the viewer loads
// and draws them), the errors, and the program's command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/map_data_file.h"
#include "mkmap/make_map.h"
#include "support/session_runner.h"
#include "tests/geo_fixture.h"
#include "view/view_geometry.h"

namespace {
std::size_t at(const MapHeader& h, int i, int k) {
  return static_cast<std::size_t>(i) * static_cast<std::size_t>(h.ny) + static_cast<std::size_t>(k);
}

// The four numbers after the label on the status line that starts with it.
std::vector<double> status_numbers(const std::string& console, const std::string& label) {
  const std::size_t start = console.find(label);
  std::vector<double> numbers;
  if (start == std::string::npos) return numbers;
  const std::size_t end = console.find('\n', start);
  std::string rest = console.substr(start + label.size(), end - start - label.size());
  double a, b, c;
  const int got = std::sscanf(rest.c_str(), "%lf %lf %lf", &a, &b, &c);
  if (got >= 2) numbers = {a, b};
  if (got == 3) numbers.push_back(c);
  return numbers;
}

// Makes the map and runs the viewer on it to its first status display.
std::string viewer_status(const MadeMap& made, ScratchFolder& scratch) {
  std::string error;
  EXPECT_TRUE(write_map_data_file(scratch.file("made.map"), made.header, made.posts, error))
      << error;
  SessionRun r;
  r.folder.write("map", scratch.read("made.map"));
  r.run({"map", "", "q"});
  EXPECT_EQ(r.status, 0);
  return r.console.output;
}
}  // namespace

TEST(MakeMap, PostsComeBackWhereTheyAreInEveryZone) {
  struct Place {
    const char* name;
    double lon, lat;
    int zone;
    bool southern;
  };
  const Place places[] = {
      {"Alps, zone 32N", 10.5, 47.2, 32, false},
      {"Santiago, zone 19S", -70.6, -33.4, 19, true},
      {"Sydney, zone 56S", 151.2, -33.9, 56, true},
      {"zone edge, 16N", -84.05, 36.6, 16, false},
      {"Greenwich, zone 30N", -0.1, 51.5, 30, false},
      {"Iceland, zone 27N", -21.9, 64.1, 27, false},
      {"Cape Town, zone 34S", 18.4, -33.9, 34, true},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    ScratchFolder folder;
    const double half_span = p.lat > 60 ? 0.4 : 0.2;
    write_lonlat_geotiff(folder.file("dem.tif"), p.lon, p.lat, half_span,
                         [](double, double) { return 100.0; });
    MapRequest rq;
    rq.raster_path = folder.file("dem.tif");
    rq.centre_lon = p.lon;
    rq.centre_lat = p.lat;
    rq.nx = 400;
    rq.ny = 400;
    MadeMap made;
    std::string error;
    ASSERT_TRUE(make_map(rq, made, error)) << error;
    EXPECT_EQ(made.utm_zone, p.zone);
    EXPECT_EQ(made.southern, p.southern);

    // Each post's true place, converted by the viewer, lands on the post.
    const MapHeader& h = made.header;
    const GridTransform t = grid_transform_of(h);
    const PostPlaces truth = post_places(h, p.zone, p.southern);
    double worst = 0;
    for (int i = 0; i < h.nx; ++i)
      for (int k = 0; k < h.ny; ++k) {
        double x, y;
        lonlat_to_grid(t, -truth.lon[at(h, i, k)] - h.lon_origin,
                       truth.lat[at(h, i, k)] - h.lat_origin, x, y);
        worst = std::fmax(worst, 10 * std::hypot(x - 3.0 * i, y - 3.0 * k));
      }
    EXPECT_LT(worst, 5.0);
    EXPECT_NEAR(made.worst_grid_error_m, worst, 0.01);
    EXPECT_LT(made.worst_lonlat_error_m, 5.0);

    // Longitude counts westward: it falls from the southwest corner to the
    // northeast one, so the viewer's target box is not empty.
    double sw_lon, sw_lat, ne_lon, ne_lat;
    grid_to_lonlat(t, 0, 0, sw_lon, sw_lat);
    grid_to_lonlat(t, 3.0 * (h.nx - 1), 3.0 * (h.ny - 1), ne_lon, ne_lat);
    EXPECT_GT(sw_lon, ne_lon);
    EXPECT_LT(sw_lat, ne_lat);
    EXPECT_NEAR(sw_lon + h.lon_origin, -truth.lon[0], 1e-5);
  }
}

// A tilted plane in a UTM raster (33N) with a hole of no data: every post
// carries the plane's height in whole metres, the hole gives 0, and the
// viewer shows the true corners and the height under the target.
TEST(MakeMap, PlaneGivesItsHeightsAndTheViewerShowsThem) {
  ScratchFolder folder;
  // (x0, y0) is a post and a pixel centre, and the middle of the map.
  const double x0 = 500010, y0 = 5200020;
  auto plane = [&](double x, double y) { return 500 + 0.05 * (x - x0) + 0.02 * (y - y0); };
  auto in_hole = [&](double x, double y) {
    return std::fabs(x - (x0 - 1500)) < 300 && std::fabs(y - (y0 + 1500)) < 300;
  };
  const double geo[6] = {x0 - 7005, 10, 0, y0 + 7005, 0, -10};
  write_geotiff(
      folder.file("plane.tif"), 32633, geo, 1400, 1400,
      [&](double x, double y) { return in_hole(x, y) ? -9999.0 : plane(x, y); }, true, -9999);
  MapRequest rq;
  rq.raster_path = folder.file("plane.tif");
  const auto [lon, lat] = lonlat_of_utm(32633, x0, y0);
  rq.centre_lon = lon;
  rq.centre_lat = lat;
  rq.nx = 301;
  rq.ny = 201;
  MadeMap made;
  std::string error;
  ASSERT_TRUE(make_map(rq, made, error)) << error;
  const MapHeader& h = made.header;
  EXPECT_EQ(h.nx, 301);
  EXPECT_EQ(h.ny, 201);
  EXPECT_EQ(h.x_first % 30, 0);
  EXPECT_EQ(h.y_first % 30, 0);
  int holes = 0;
  for (int i = 0; i < h.nx; ++i)
    for (int k = 0; k < h.ny; ++k) {
      const double x = h.x_first + 30.0 * i, y = h.y_first + 30.0 * k;
      const i16 post = made.posts[at(h, i, k)];
      // Posts whose bilinear cell touches the hole may go either way.
      if (std::fabs(x - (x0 - 1500)) < 310 && std::fabs(y - (y0 + 1500)) < 310) {
        if (std::fabs(x - (x0 - 1500)) < 290 && std::fabs(y - (y0 + 1500)) < 290) {
          EXPECT_EQ(post, 0) << i << " " << k;
          ++holes;
        }
        continue;
      }
      ASSERT_NEAR(post, plane(x, y), 0.51) << i << " " << k;
    }
  EXPECT_GT(holes, 0);
  EXPECT_GE(made.zero_posts, holes);

  // The viewer: corners at the posts' true places (longitude westward),
  // target height the plane's at the middle of the grid, in feet.
  const PostPlaces truth = post_places(h, 33, false);
  const std::string console = viewer_status(made, folder);
  const auto sw = status_numbers(console, "southwest corner longitude latitude:");
  const auto ne = status_numbers(console, "northeast corner longitude latitude:");
  const auto target = status_numbers(console, "target longitude latitude z:");
  ASSERT_EQ(sw.size(), 2u) << console;
  ASSERT_EQ(ne.size(), 2u);
  ASSERT_EQ(target.size(), 3u);
  EXPECT_NEAR(sw[0], -truth.lon[0], 2e-4);
  EXPECT_NEAR(sw[1], truth.lat[0], 2e-4);
  EXPECT_NEAR(ne[0], -truth.lon.back(), 2e-4);
  EXPECT_NEAR(ne[1], truth.lat.back(), 2e-4);
  EXPECT_NEAR(target[0], -lon, 1e-4);
  EXPECT_NEAR(target[1], lat, 1e-4);
  EXPECT_NEAR(target[2], plane(x0, y0) / 0.3048, 2.0);
}

// A cone in a southern UTM raster (zone 56S) whose flanks run below sea
// level: the peak stands at the target, everything at or below 0 is 0, and
// the eye starts 3 km south, 500 feet above the flank.
TEST(MakeMap, ConeGivesPeakAtTargetAndSeaAtZero) {
  ScratchFolder folder;
  const double x0 = 320010, y0 = 6250020;  // a post and a pixel centre
  auto cone = [&](double x, double y) { return 800 - 0.2 * std::hypot(x - x0, y - y0); };
  const double geo[6] = {x0 - 8005, 10, 0, y0 + 8005, 0, -10};
  write_geotiff(folder.file("cone.tif"), 32756, geo, 1601, 1601, cone);
  const auto [lon, lat] = lonlat_of_utm(32756, x0, y0);

  MapRequest rq;
  rq.raster_path = folder.file("cone.tif");
  rq.centre_lon = lon;
  rq.centre_lat = lat;
  rq.nx = 399;
  rq.ny = 399;
  MadeMap made;
  std::string error;
  ASSERT_TRUE(make_map(rq, made, error)) << error;
  const MapHeader& h = made.header;
  int zeros = 0;
  for (int i = 0; i < h.nx; ++i)
    for (int k = 0; k < h.ny; ++k) {
      const double z = cone(h.x_first + 30.0 * i, h.y_first + 30.0 * k);
      const i16 post = made.posts[at(h, i, k)];
      if (z < 0.5) {
        ASSERT_EQ(post, 0) << i << " " << k;
        ++zeros;
      } else {
        // Downsampling widens the bilinear kernel to the 30 m posts, which
        // rounds the tip off by a few metres.
        ASSERT_NEAR(post, z, 3.6) << i << " " << k;
      }
    }
  EXPECT_EQ(made.zero_posts, zeros);
  EXPECT_GT(zeros, 0);
  EXPECT_NEAR(made.posts[at(h, 199, 199)], 800, 3.6);
  EXPECT_DOUBLE_EQ(made.view_distance_m, 3000);
  EXPECT_NEAR(h.coef[20], (800 - 0.2 * 3000) / 0.3048 + 500, 1);

  const std::string console = viewer_status(made, folder);
  const auto target = status_numbers(console, "target longitude latitude z:");
  const auto eye = status_numbers(console, "viewpoint longitude latitude z:");
  ASSERT_EQ(target.size(), 3u) << console;
  ASSERT_EQ(eye.size(), 3u);
  EXPECT_NEAR(target[0], -lon, 1e-4);
  EXPECT_NEAR(target[1], lat, 1e-4);
  EXPECT_NEAR(target[2], made.posts[at(h, 199, 199)] / 0.3048, 3.0);
  EXPECT_NEAR(eye[0], target[0], 1e-3);   // due south
  EXPECT_NEAR(eye[1], lat - 3000 / 111000.0, 2e-3);
  EXPECT_NEAR(eye[2], h.coef[20], 0.5);

  // Seen from there, every post sampled ("sk 0"; the default stride passes
  // by the peak's column), the peak is the highest terrain of the picture
  // and stands on the line of sight, the picture's middle column. Its tip
  // slopes so little that the top row holds a short run of pixels either
  // side of the peak.
  SessionRun r;
  r.folder.write("map", folder.read("made.map"));
  r.run({"map", "", "sk 0", "v", "q"});
  ASSERT_EQ(r.status, 0);
  int top = picture_height, left = picture_width, right = -1;
  for (int y = 0; y < picture_height && y <= top; ++y)
    for (int x = 0; x < picture_width; ++x) {
      if (display_pixel(r.session.display, x, y) != 7) continue;
      top = y;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  ASSERT_LT(top, picture_height);
  EXPECT_NEAR(top, 240, 2);  // the target, at the peak, is the centre
  EXPECT_NEAR((left + right) / 2.0, 320, 2) << left << " " << right;
  EXPECT_LT(right - left, 30);
}

// Stored values with a scale and an offset are heights only after both.
TEST(MakeMap, ScaledBandGivesHeights) {
  ScratchFolder folder;
  write_lonlat_geotiff(folder.file("dem.tif"), 10.0, 47.0, 0.1,
                       [](double, double) { return 1234.0; });
  GDALAllRegister();
  GDALDataset* tiff = static_cast<GDALDataset*>(GDALOpen(folder.file("dem.tif").c_str(), GA_Update));
  tiff->GetRasterBand(1)->SetScale(0.5);
  tiff->GetRasterBand(1)->SetOffset(10);
  GDALClose(tiff);
  MapRequest rq;
  rq.raster_path = folder.file("dem.tif");
  rq.centre_lon = 10;
  rq.centre_lat = 47;
  rq.nx = rq.ny = 20;
  MadeMap made;
  std::string error;
  ASSERT_TRUE(make_map(rq, made, error)) << error;
  for (i16 post : made.posts) ASSERT_EQ(post, 627);
}

TEST(MakeMap, RefusesWhatItCannotMake) {
  ScratchFolder folder;
  write_lonlat_geotiff(folder.file("dem.tif"), 10.0, 47.0, 0.1,
                       [](double, double) { return 100.0; });
  folder.write("garbage.tif", "this is not a raster\n");
  // A raster with no place on the earth.
  GDALAllRegister();
  GDALDataset* bare = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(
      folder.file("bare.tif").c_str(), 10, 10, 1, GDT_Int16, nullptr);
  GDALClose(bare);

  struct Case {
    const char* name;
    const char* raster;
    bool by_box;
    double a, b, c, d;  // centre lon, lat, nx, ny; or west, south, east, north
    const char* message;
  };
  const Case cases[] = {
      {"missing raster", "none.tif", false, 10, 47, 50, 50, "cannot read raster"},
      {"not a raster", "garbage.tif", false, 10, 47, 50, 50, "cannot read raster"},
      {"raster not placed", "bare.tif", false, 10, 47, 50, 50, "no elevation band placed"},
      {"place east of it", "dem.tif", false, 10.5, 47, 50, 50, "lies outside raster"},
      {"place south of it", "dem.tif", false, 10, 46.8, 50, 50, "lies outside raster"},
      {"too wide", "dem.tif", false, 10, 47, 401, 50, "does not fit: 401 x 50"},
      {"too small", "dem.tif", false, 10, 47, 1, 50, "does not fit: 1 x 50"},
      {"running off it", "dem.tif", false, 10.04, 47, 400, 100, "does not fit on raster"},
      {"near its edge", "dem.tif", false, 10.09, 47, 100, 100, "does not fit on raster"},
      {"box too big", "dem.tif", true, 9.9, 46.9, 10.1, 47.1, "the box holds"},
      {"box upside down", "dem.tif", true, 9.95, 47.05, 10.05, 46.95, "west < east"},
      {"latitude beyond UTM", "dem.tif", false, 10, 86, 50, 50, "latitude within"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapRequest rq;
    rq.raster_path = folder.file(c.raster);
    rq.by_box = c.by_box;
    if (c.by_box) {
      rq.west = c.a, rq.south = c.b, rq.east = c.c, rq.north = c.d;
    } else {
      rq.centre_lon = c.a, rq.centre_lat = c.b;
      rq.nx = static_cast<int>(c.c), rq.ny = static_cast<int>(c.d);
    }
    MadeMap made;
    std::string error;
    EXPECT_FALSE(make_map(rq, made, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }

  // A box that fits: the grid lies inside it.
  MapRequest rq;
  rq.raster_path = folder.file("dem.tif");
  rq.by_box = true;
  rq.west = 9.95, rq.south = 46.95, rq.east = 10.05, rq.north = 47.05;
  MadeMap made;
  std::string error;
  ASSERT_TRUE(make_map(rq, made, error)) << error;
  const PostPlaces truth = post_places(made.header, 32, false);
  for (std::size_t s = 0; s < truth.lon.size(); ++s) {
    ASSERT_GE(truth.lon[s], 9.95);
    ASSERT_LE(truth.lon[s], 10.05);
    ASSERT_GE(truth.lat[s], 46.95);
    ASSERT_LE(truth.lat[s], 47.05);
  }
  EXPECT_GT(made.header.nx, 240);  // 0.1 degree of longitude at 47 N is 7.6 km
  EXPECT_GT(made.header.ny, 360);
}

TEST(MakeMap, ProgramStatusAndFile) {
  ScratchFolder folder;
  write_lonlat_geotiff(folder.file("dem.tif"), 10.0, 47.0, 0.1,
                       [](double, double) { return 100.0; });
  const std::string program = MKMAP_PROGRAM;
  const std::string dem = " " + folder.file("dem.tif") + " " + folder.file("out.map");
  struct Case {
    const char* name;
    std::string arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"made", " --centre 10 47 --size 40 30" + dem, 0, ""},
      {"box made", " --box 9.99 46.99 10.01 47.01" + dem, 0, ""},
      {"no arguments", "", 2, "usage:"},
      {"bad number", " --centre 10 x47 --size 40 30" + dem, 2, "usage:"},
      {"outside", " --centre 12 47 --size 40 30" + dem, 1, "lies outside raster"},
      {"unreadable", " --centre 10 47 --size 40 30 " + folder.file("none.tif") + " x.map", 1,
       "cannot read raster"},
      {"unwritable", " --centre 10 47 --size 40 30 " + folder.file("dem.tif") + " " +
                         folder.file("no/such/folder.map"),
       1, "cannot write map data file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(folder.file("out.map").c_str());
    std::string err;
    EXPECT_EQ(run_program(program + c.arguments, folder, err), c.status);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    if (c.status == 0) {
      MapHeader h;
      std::string error;
      ASSERT_TRUE(read_map_data_header(folder.file("out.map"), h, error)) << error;
      EXPECT_EQ(folder.read("out.map").size(), 212u + 2u * static_cast<unsigned>(h.nx * h.ny));
    }
  }
}

// Heights by the band's unit: metres as they are, feet of either kind
// converted; --z-unit says what an unmarked or unknown band holds.
TEST(MakeMap, HeightsByTheBandsUnit) {
  ScratchFolder folder;
  write_lonlat_geotiff(folder.file("dem.tif"), 10.0, 47.0, 0.1,
                       [](double, double) { return 1000.0; });
  struct Case {
    const char* band_unit;
    const char* z_unit;  // "" = the band's
    int post;
  };
  const Case cases[] = {
      {"", "", 1000},         {"m", "", 1000},     {"metre", "", 1000},
      {"ft", "", 305},        {"foot", "", 305},   {"US survey foot", "", 305},
      {"", "ft", 305},        {"furlong", "m", 1000}, {"m", "us-ft", 305},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.band_unit) + " / " + c.z_unit);
    GDALAllRegister();
    GDALDataset* tiff =
        static_cast<GDALDataset*>(GDALOpen(folder.file("dem.tif").c_str(), GA_Update));
    tiff->GetRasterBand(1)->SetUnitType(c.band_unit);
    GDALClose(tiff);
    MapRequest rq;
    rq.raster_path = folder.file("dem.tif");
    rq.centre_lon = 10;
    rq.centre_lat = 47;
    rq.nx = rq.ny = 10;
    rq.z_unit = c.z_unit;
    MadeMap made;
    std::string error;
    ASSERT_TRUE(make_map(rq, made, error)) << error;
    for (i16 post : made.posts) ASSERT_EQ(post, c.post);
  }
}

// The corners the map maker prints in the viewer's convention are those
// the viewer shows for the map.
TEST(MakeMap, CornersPrintedAsTheViewerShowsThem) {
  SessionRun r;
  write_lonlat_geotiff(r.folder.file("dem.tif"), 6.1, 46.2, 0.1,
                       [](double, double) { return 500.0; });
  std::string err;
  ASSERT_EQ(run_program("{ " + std::string(MKMAP_PROGRAM) + " --centre 6.1 46.2 --size 100 80 " +
                            r.folder.file("dem.tif") + " " + r.folder.file("map") + " > " +
                            r.folder.file("out") + "; }",
                        r.folder, err),
            0)
      << err;
  const std::string out = r.folder.read("out");
  const auto sw = status_numbers(out, "longitude positive west: southwest");
  ASSERT_EQ(sw.size(), 2u) << out;
  const std::size_t ne_at = out.find("northeast", out.find("positive west"));
  ASSERT_NE(ne_at, std::string::npos);
  const auto ne = status_numbers(out.substr(ne_at), "northeast");
  ASSERT_EQ(ne.size(), 2u) << out;
  EXPECT_LT(sw[0], 0);  // east of Greenwich: negative in the viewer
  EXPECT_NE(out.find("corners: southwest 6.0"), std::string::npos) << out;

  r.run({"map", "", "q"});
  const auto viewer_sw = status_numbers(r.console.output, "southwest corner longitude latitude:");
  const auto viewer_ne = status_numbers(r.console.output, "northeast corner longitude latitude:");
  ASSERT_EQ(viewer_sw.size(), 2u) << r.console.output;
  ASSERT_EQ(viewer_ne.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(sw[static_cast<std::size_t>(k)], viewer_sw[static_cast<std::size_t>(k)], 2e-4);
    EXPECT_NEAR(ne[static_cast<std::size_t>(k)], viewer_ne[static_cast<std::size_t>(k)], 2e-4);
  }
}
