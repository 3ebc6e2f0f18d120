// The bundled real example: its posts come back where they are through the
// viewer's conversions, the viewer shows its true corners, its trail file,
// remade from the GPX tracks, follows the ridge crest and the two valley
// floors they were drawn along, and "v" draws the terrain and the trails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/map_data_file.h"
#include "gpx/gpx_trails.h"
#include "gpx/trail_fit.h"
#include "support/session_runner.h"
#include "tests/geo_fixture.h"

namespace {
const std::string examples = std::string(RIDGEVIEW_SOURCE_DIR) + "/examples/";
constexpr int example_zone = 16;  // UTM 16N, the zone of the map's centre

// The trails of a trail data file as the converter writes them: a comment
// line, "1 colour", one "lon lat" line per point, "2"; then "3".
std::vector<std::vector<std::pair<long long, long long>>> trails_of(const std::string& text) {
  std::vector<std::vector<std::pair<long long, long long>>> trails;
  std::istringstream lines(text);
  std::string line;
  bool starting = false;  // the line after a comment opens a trail
  while (std::getline(lines, line)) {
    if (line.empty() || line == "2" || line == "3") continue;
    if (line[0] == ';') {
      starting = true;
      continue;
    }
    std::istringstream numbers(line);
    long long a = 0, b = 0;
    numbers >> a >> b;
    if (starting)
      trails.emplace_back();
    else
      trails.back().emplace_back(a, b);
    starting = false;
  }
  return trails;
}
}  // namespace

TEST(Example, PostsComeBackWhereTheyAre) {
  MapHeader h;
  std::string error;
  ASSERT_TRUE(read_map_data_header(examples + "jacksboro.map", h, error)) << error;
  EXPECT_EQ(h.nx, 400);
  EXPECT_EQ(h.ny, 400);
  EXPECT_EQ(file_bytes(examples + "jacksboro.map").size(), 212u + 2u * 400u * 400u);
  const GridTransform t = grid_transform_of(h);
  const PostPlaces truth = post_places(h, example_zone, false);
  double worst = 0;
  for (int i = 0; i < h.nx; ++i)
    for (int k = 0; k < h.ny; ++k) {
      const std::size_t s = static_cast<std::size_t>(i * h.ny + k);
      double x, y;
      lonlat_to_grid(t, -truth.lon[s] - h.lon_origin, truth.lat[s] - h.lat_origin, x, y);
      worst = std::fmax(worst, 10 * std::hypot(x - 3.0 * i, y - 3.0 * k));
    }
  EXPECT_LT(worst, 3.0);

  // The viewer shows the true corners, longitude counted westward.
  SessionRun r;
  r.folder.write("jacksboro.map", file_bytes(examples + "jacksboro.map"));
  r.run({"jacksboro.map", "", "q"});
  char expected[160];
  std::snprintf(expected, sizeof expected,
                "southwest corner longitude latitude: %.4f %.4f\n"
                "northeast corner longitude latitude: %.4f %.4f\n",
                static_cast<double>(static_cast<float>(-truth.lon.front())),
                static_cast<double>(static_cast<float>(truth.lat.front())),
                static_cast<double>(static_cast<float>(-truth.lon.back())),
                static_cast<double>(static_cast<float>(truth.lat.back())));
  EXPECT_NE(r.console.output.find(expected), std::string::npos) << r.console.output;
}

TEST(Example, TrailsFollowTheFeaturesTheyWereDrawnAlong) {
  // The committed trail file is what the converter makes of the GPX file.
  MapHeader h;
  std::string error;
  ASSERT_TRUE(read_map_data_header(examples + "jacksboro.map", h, error)) << error;
  GpxContent gpx;
  int next_colour = 0;
  ASSERT_TRUE(read_gpx(examples + "jacksboro.gpx", next_colour, gpx, error)) << error;
  UtmFrame frame;
  ASSERT_TRUE(map_utm_frame(h, frame));
  TrailFit fit;
  ASSERT_TRUE(fit_trails(h, &frame, gpx.trails, fit));
  const std::string text = file_bytes(examples + "jacksboro.trails");
  EXPECT_EQ(trail_file_text(h, fit.trails), text);

  // Every point of the trail file lands on the map, and every point drawn
  // in the GPX file on the kind of ground it was drawn along: at the height
  // of its feature, and on a crest (no lower than the posts 4 away on both
  // sides in one of the four directions through it) or on a valley floor
  // (no higher than them).
  std::vector<i16> posts;
  {
    const std::string bytes = file_bytes(examples + "jacksboro.map");
    for (std::size_t p = 212; p + 1 < bytes.size(); p += 2)
      posts.push_back(static_cast<i16>(static_cast<unsigned char>(bytes[p]) |
                                       (static_cast<unsigned char>(bytes[p + 1]) << 8)));
  }
  const auto post = [&](int i, int k) {
    return posts[static_cast<std::size_t>(std::clamp(i, 0, h.nx - 1) * h.ny +
                                          std::clamp(k, 0, h.ny - 1))];
  };
  const auto trails = trails_of(text);
  ASSERT_EQ(trails.size(), 3u);
  const GridTransform t = grid_transform_of(h);
  struct Feature {
    const char* name;
    int low, high;  // metres
    bool crest;     // else a valley floor
  };
  const Feature features[] = {{"ridge crest", 590, 1030, true},
                              {"valley floor", 255, 325, false},
                              {"stream valley", 350, 535, false}};
  const int across[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  const auto grid_post = [&](std::pair<long long, long long> point, int& i, int& k) {
    double x, y;
    lonlat_to_grid(t, static_cast<double>(point.first) / 1e6,
                   static_cast<double>(point.second) / 1e6, x, y);
    i = static_cast<int>(std::lround(x / 3));
    k = static_cast<int>(std::lround(y / 3));
    return x >= h.area_x_min && x <= h.area_x_max && y >= h.area_y_min && y <= h.area_y_max;
  };
  ASSERT_EQ(gpx.trails.size(), 3u);
  for (std::size_t f = 0; f < 3; ++f) {
    SCOPED_TRACE(features[f].name);
    int i = 0, k = 0;
    for (const auto& point : trails[f]) EXPECT_TRUE(grid_post(point, i, k)) << i << " " << k;
    EXPECT_GE(gpx.trails[f].points.size(), 10u);
    for (const auto& [lon, lat] : gpx.trails[f].points) {
      ASSERT_TRUE(grid_post(trail_point(h, lon, lat), i, k)) << i << " " << k;
      const i16 z = post(i, k);
      EXPECT_GE(z, features[f].low) << i << " " << k;
      EXPECT_LE(z, features[f].high) << i << " " << k;
      bool on_feature = false;
      for (const auto& d : across) {
        const i16 a = post(i + 4 * d[0], k + 4 * d[1]), b = post(i - 4 * d[0], k - 4 * d[1]);
        on_feature = on_feature || (features[f].crest ? z >= a && z >= b : z <= a && z <= b);
      }
      EXPECT_TRUE(on_feature) << i << " " << k;
    }
  }
}

// The example drawn by "v": terrain over the whole picture and no complaint
// about either file. The opening view looks north from 3 km south of the
// centre: the stream valley (colour 12) crosses its frame, the ridge crest
// and the eastern valley floor lie off its sides; from 12 km south and
// 40,000 feet higher those two show in their colours (9 and 10).
TEST(Example, HiddenLineViewShowsTerrainAndTrails) {
  struct Case {
    const char* name;
    std::vector<std::string> moves;
    std::vector<int> trail_colours;  // each drawn over more than 100 pixels
  } cases[] = {
      {"opening view", {}, {12}},
      {"farther and higher", {"md 4", "mvu 40000"}, {9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRun r;
    r.folder.write("jacksboro.map", file_bytes(examples + "jacksboro.map"));
    r.folder.write("jacksboro.trails", file_bytes(examples + "jacksboro.trails"));
    std::vector<std::string> typed = {"jacksboro.map", "jacksboro.trails"};
    typed.insert(typed.end(), c.moves.begin(), c.moves.end());
    typed.insert(typed.end(), {"v", "q"});
    r.run(typed);
    EXPECT_EQ(r.status, 0);
    for (const char* complaint : {"error1", "error3", "There is an error", "ERROR"})
      EXPECT_EQ(r.console.output.find(complaint), std::string::npos) << complaint;
    EXPECT_EQ(r.session.trails_present, 1);

    // Terrain (colour 7) in every eighth of the width, from well above the
    // middle of the picture down to its bottom row.
    const Display& d = r.session.display;
    int bands[8] = {}, colours[16] = {};
    int top = picture_height, bottom = -1;
    for (int y = 0; y < picture_height; ++y)
      for (int x = 0; x < picture_width; ++x) {
        const std::uint8_t p = display_pixel(d, x, y);
        ++colours[p];
        if (p != 7) continue;
        ++bands[x / 80];
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    for (int band = 0; band < 8; ++band) EXPECT_GT(bands[band], 1000) << band;
    EXPECT_LT(top, picture_height / 3);
    EXPECT_EQ(bottom, picture_height - 1);
    for (int colour : c.trail_colours) EXPECT_GT(colours[colour], 100) << colour;
    // Nothing else is drawn: the terrain colour, the trail colours, the
    // heading scale's white text and the black background.
    EXPECT_GT(colours[15], 0);
    EXPECT_EQ(colours[0] + colours[7] + colours[9] + colours[10] + colours[12] + colours[15],
              picture_width * picture_height);
  }
}
