// Status display: the whole block after start-up on a real-looking map,
// and the distance line's truncation and its saturation far away.
#include <gtest/gtest.h>

#include "support/session_runner.h"
#include "support/view_maps.h"
#include "view/status.h"

TEST(ShowStatus, BlockAfterStartUpOnTheSurveyMap) {
  // Checked by hand and with an independent calculation of the same steps
  // (double arithmetic, float rounding of the printed sums):
  // - southwest corner: x = (361020 - 360000) / 10 = 102, y = 705;
  //   lon = 0.53 - 1.0868e-4 * 102 - 1.9e-6 * 705 + 1.2e-11 * 102 * 705
  //       = 0.517576, lat = 0.16 - 1.6e-6 * 102 + 9.0139e-5 * 705
  //       - 4e-12 * 71910 = 0.2233845: 118.5176 34.2234.
  // - northeast corner: x = 1299, y = 1902: 0.3852405, 0.3293561.
  // - target (0.4567, 0.2345) lies inside the box (latitude 0.22868 to
  //   0.32406, longitude 0.39186 to 0.51096) and maps to the grid position
  //   (659.8637, 838.2387): X = 366598, Y = 3788382, column 185 with
  //   fx = 0.93333435 (as float), row 44 with fy = 0.40000153; the posts
  //   976, 979 (east), 987 (north), 990 give 976 + 3 fx + 11 fy = 983.2 m,
  //   98.32 units, 3225.7 feet: 3226.
  // - viewpoint (0.44, 0.2) at (820.1479, 458.3337), 6500 feet = 198.12
  //   units high.
  // - distance: sqrt(160.2842^2 + 379.9050^2 + 99.8^2) = 424.23 units,
  //   13918.3 feet, truncated to 13918.
  SessionRun r;
  r.folder.write("map", survey_map().bytes());
  r.run({"map", "none"});
  const std::string expected =
      "nx=400   ny=400\n"
      "reading map data file map\n"
      "southwest corner longitude latitude: 118.5176 34.2234\n"
      "northeast corner longitude latitude: 118.3852 34.3294\n"
      "target longitude latitude z: 118.4567 34.2345 3226\n"
      "viewpoint longitude latitude z: 118.4400 34.2000 6500\n"
      "distance to target= 13918 feet   skip=4\n"
      "enter q to quit\n"
      "enter a command:";
  const std::string& out = r.console.output;
  ASSERT_GE(out.size(), expected.size());
  EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
  EXPECT_EQ(r.session.view.step, 5);
}

TEST(ShowStatus, DistanceIsTruncatedAndSaturates) {
  struct Case {
    const char* name;
    double dx_feet;  // the viewpoint east of the target, at its height
    const char* want;
  } cases[] = {
      {"at the target", 0.0, "distance to target= 0 feet   skip=4\n"},
      {"truncated, not rounded", 1234.99, "distance to target= 1234 feet   skip=4\n"},
      {"largest 32-bit count", 2147483647.5, "distance to target= 2147483647 feet   skip=4\n"},
      {"beyond 32 bits", 1e15, "distance to target= 2147483647 feet   skip=4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRun r;
    r.folder.write("map", slope_map().bytes());
    r.run({"map", "none"});
    ViewGeometry& v = r.session.view;
    v.view_x = v.target_x + c.dx_feet * v.units_per_foot;
    v.view_y = v.target_y;
    v.view_z = v.target_z;
    TextLog text;
    show_status(text, v, r.session.transform, r.session.map, r.session.arena);
    EXPECT_NE(text.output.find(c.want), std::string::npos) << text.output;
  }
}
