// View placement commands, end to end on the survey map: each line typed
// after start-up and the status block it leads to. The expected blocks come
// from an independent calculation of the conversions and the status steps.
#include <gtest/gtest.h>

#include "support/session_runner.h"
#include "support/view_maps.h"

namespace {
constexpr const char* ok = "";
// A case with this message is one whose command is refused. Sessions compares the message with
// this text to decide whether the coordinates must also match the untouched start exactly.
constexpr const char* rejected = "ERROR, try again\n";

struct Case {
  const char* name;
  std::vector<std::string> typed;
  const char* message;    // printed before the status block
  const char* target;     // target longitude, latitude, height in feet
  const char* viewpoint;  // viewpoint longitude, latitude, height in feet
  // Measured along the slant, heights included: with 13527 feet on the ground, svz 12000 over a
  // target at 3226 feet gives the root of 13527² + 8774², about 16124.
  long distance;          // feet
  // The skip as held, not as typed: negative input ends at 0, and 32767 is cut to 32766, so that
  // skip + 1 still fits a signed 16-bit count.
  int skip;
};

// Builds the complete reply up to the next prompt, so a change in wording, spacing or decimals
// fails the comparison. The corner lines are constant because placement commands leave the map
// alone. Longitude counts positive westward, hence the larger number at the southwest corner.
std::string status_block(const Case& c) {
  // The conversion to std::string must come first: two character pointers cannot be joined with +.
  return std::string(c.message) +
         "southwest corner longitude latitude: 118.5176 34.2234\n"
         "northeast corner longitude latitude: 118.3852 34.3294\n"
         "target longitude latitude z: " + c.target + "\n" +
         "viewpoint longitude latitude z: " + c.viewpoint + "\n" +
         "distance to target= " + std::to_string(c.distance) + " feet   skip=" + std::to_string(c.skip) +
         "\nenter q to quit\nenter a command:";
}
}  // namespace

TEST(PlacementCommands, Sessions) {
  // Targets are confined to a box slightly inside the map: 34.4 comes back as 34.3241, 0.0053
  // degree short of the north edge at 34.3294. A bare stla lands on the south limit 34.2287, just
  // as 34.1 does. The viewpoint has no such box, so svlo 118.3 stays east of the corner at
  // 118.3852.
  const Case cases[] = {
      {"sh changes nothing", {"sh"}, ok, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 4},
      {"stla with a blank", {"stla 34.25"}, ok, "118.4567 34.2500 4825", "118.4400 34.2000 6500", 18954, 4},
      {"stla without a blank", {"stla34.25"}, ok, "118.4567 34.2500 4825", "118.4400 34.2000 6500", 18954, 4},
      {"stlat: the extra letter is passed over", {"stlat 34.25"}, ok, "118.4567 34.2500 4825", "118.4400 34.2000 6500", 18954, 4},
      {"stlo keeps the latitude", {"stlo 118.5"}, ok, "118.5000 34.2345 868", "118.4400 34.2000 6500", 22742, 4},
      {"latitude beyond the north edge", {"stla 34.4"}, ok, "118.4567 34.3241 829", "118.4400 34.2000 6500", 45779, 4},
      {"outside in both coordinates", {"stla 34.1", "stlo 117"}, ok, "118.3919 34.2287 1614", "118.4400 34.2000 6500", 18551, 4},
      {"stla without a number", {"stla"}, ok, "118.4567 34.2287 2403", "118.4400 34.2000 6500", 12293, 4},
      {"svla", {"svla 34.3"}, ok, "118.4567 34.2345 3226", "118.4400 34.3000 6500", 24585, 4},
      {"svlo: the viewpoint may leave the map", {"svlo 118.3"}, ok, "118.4567 34.2345 3226", "118.3000 34.2000 6500", 49043, 4},
      {"svz 12000", {"svz 12000"}, ok, "118.4567 34.2345 3226", "118.4400 34.2000 12000", 16124, 4},
      {"svz with a blank and no number", {"svz "}, ok, "118.4567 34.2345 3226", "118.4400 34.2000 0", 13907, 4},
      {"stlx", {"stlx 34.25"}, rejected, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 4},
      {"st alone", {"st"}, rejected, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 4},
      {"sv alone", {"sv"}, rejected, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 4},
      {"stl alone", {"stl"}, rejected, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 4},
      {"stl then a blank", {"stl 34.25"}, rejected, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 4},
      {"svl alone", {"svl"}, rejected, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 4},
      {"svlx", {"svlx 118.3"}, rejected, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 4},
      {"svx", {"svx 100"}, rejected, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 4},
      {"capital letter", {"sTla 34.25"}, rejected, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 4},
      {"sk3", {"sk3"}, ok, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 3},
      {"sk 3: no digit at position 3", {"sk 3"}, ok, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 0},
      {"sk-2", {"sk-2"}, ok, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 0},
      {"sk alone", {"sk"}, ok, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 0},
      {"sk32766", {"sk32766"}, ok, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 32766},
      {"sk32767 is held", {"sk32767"}, ok, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 32766},
      {"sk40000 wraps negative", {"sk40000"}, ok, "118.4567 34.2345 3226", "118.4400 34.2000 6500", 13918, 0},
  };
  // The reference session gets no command after start-up. It has to outlive the loop, because
  // first refers into it.
  SessionRun start;
  start.folder.write("map", survey_map().bytes());
  start.run({"map", "none"});
  const ViewGeometry& first = start.session.view;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh session for each case keeps one case's commands from shifting the start of the next.
    SessionRun r;
    r.folder.write("map", survey_map().bytes());
    std::vector<std::string> typed = {"map", "none"};
    typed.insert(typed.end(), c.typed.begin(), c.typed.end());
    r.run(typed);
    // With several typed lines, only the reply to the last is compared; it shows their combined
    // effect.
    EXPECT_EQ(last_reply(r.console.output), status_block(c));
    const ViewGeometry& v = r.session.view;
    // Must hold after refused commands too. As skip does not go below 0, step stays at least 1:
    // sk-2 gives skip 0 and step 1.
    EXPECT_EQ(v.step, v.skip + 1);
    if (std::string(c.message) == rejected) {
      // Nothing changes, not even below the printed digits.
      EXPECT_EQ(v.target_x, first.target_x);
      EXPECT_EQ(v.target_y, first.target_y);
      EXPECT_EQ(v.view_x, first.view_x);
      EXPECT_EQ(v.view_y, first.view_y);
      EXPECT_EQ(v.view_z, first.view_z);
    }
  }
}

TEST(PlacementCommands, LatitudeWithAndWithoutBlankIsTheSame) {
  // stla 34.25, stla34.25 and stlat 34.25 give the very same target.
  std::vector<ViewGeometry> views;
  for (const char* line : {"stla 34.25", "stla34.25", "stlat 34.25"}) {
    SessionRun r;
    r.folder.write("map", survey_map().bytes());
    r.run({"map", "none", line});
    // Stores a copy, since the session ends with each pass of the loop.
    views.push_back(r.session.view);
  }
  for (const ViewGeometry& v : views) {
    // The view holds latitude relative to 34 degrees here, so a typed 34.25 is stored as 0.25.
    EXPECT_DOUBLE_EQ(v.target_lat, 34.25 - 34.0);
    EXPECT_EQ(v.target_x, views[0].target_x);
    EXPECT_EQ(v.target_y, views[0].target_y);
  }
}

TEST(PlacementCommands, HeightInFeetIsKeptAsTyped) {
  SessionRun r;
  r.folder.write("map", survey_map().bytes());
  r.run({"map", "none", "svz 12000"});
  // The height is held twice, in internal units and in feet, and svz has to set both: 12000 feet
  // at 0.03048 units per foot is 365.76 units.
  EXPECT_DOUBLE_EQ(r.session.view.view_z, 12000 * 0.03048);
  EXPECT_DOUBLE_EQ(r.session.view.view_z_feet, 12000);
}
