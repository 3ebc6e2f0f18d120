// View movement commands, end to end on the map that rises eastward: the
// eye stands 300 units south of the target and looks north, so forward is
// north, right is east (the longitude falls) and the target's height shows
// its moves east and west. The expected blocks come from an independent
// calculation of the moves, the conversions and the status steps.
#include <gtest/gtest.h>

#include <cmath>

#include "support/session_runner.h"
#include "support/view_maps.h"

namespace {
constexpr const char* ok = "";
constexpr const char* rejected = "ERROR, try again\n";

struct Case {
  const char* name;
  std::vector<std::string> typed;
  const char* message;    // printed before the status block
  const char* target;     // target longitude, latitude, height in feet
  const char* viewpoint;  // viewpoint longitude, latitude, height in feet
  long distance;          // feet
  int skip;
};

std::string status_block(const Case& c) {
  return std::string(c.message) +
         "southwest corner longitude latitude: 120.0000 35.0000\n"
         "northeast corner longitude latitude: 119.9700 35.0300\n"
         "target longitude latitude z: " + c.target + "\n" +
         "viewpoint longitude latitude z: " + c.viewpoint + "\n" +
         "distance to target= " + std::to_string(c.distance) + " feet   skip=" + std::to_string(c.skip) +
         "\nenter q to quit\nenter a command:";
}

// A session on slope_map with the given lines typed after start-up.
struct SlopeRun : SessionRun {
  explicit SlopeRun(const std::vector<std::string>& typed) {
    folder.write("map", slope_map().bytes());
    std::vector<std::string> lines = {"map", "none"};
    lines.insert(lines.end(), typed.begin(), typed.end());
    run(lines);
  }
  const ViewGeometry& view() const { return session.view; }
};

double horizontal_distance(const ViewGeometry& v) {
  return std::hypot(v.target_x - v.view_x, v.target_y - v.view_y);
}

// Every field a command may change.
void expect_same_view(const ViewGeometry& a, const ViewGeometry& b) {
  EXPECT_EQ(a.target_x, b.target_x);
  EXPECT_EQ(a.target_y, b.target_y);
  EXPECT_EQ(a.target_lon, b.target_lon);
  EXPECT_EQ(a.target_lat, b.target_lat);
  EXPECT_EQ(a.view_x, b.view_x);
  EXPECT_EQ(a.view_y, b.view_y);
  EXPECT_EQ(a.view_z, b.view_z);
  EXPECT_EQ(a.view_lon, b.view_lon);
  EXPECT_EQ(a.view_lat, b.view_lat);
}
}  // namespace

TEST(MovementCommands, Sessions) {
  const Case cases[] = {
      {"mvu 100", {"mvu 100"}, ok, "119.9850 35.0150 492", "119.9850 34.9850 2100", 9972, 4},
      {"mvd 100", {"mvd100"}, ok, "119.9850 35.0150 492", "119.9850 34.9850 1900", 9942, 4},
      {"mvf 1000", {"mvf 1000"}, ok, "119.9850 35.0150 492", "119.9850 34.9880 2000", 8970, 4},
      {"mvb 1000", {"mvb 1000"}, ok, "119.9850 35.0150 492", "119.9850 34.9820 2000", 10946, 4},
      {"mvr 1000 goes east", {"mvr 1000"}, ok, "119.9850 35.0150 492", "119.9819 34.9850 2000", 10007, 4},
      {"mvl 1000 goes west", {"mvl 1000"}, ok, "119.9850 35.0150 492", "119.9880 34.9850 2000", 10007, 4},
      {"mvf past the target", {"mvf 12000"}, ok, "119.9850 35.0150 492", "119.9850 35.0216 2000", 2632, 4},
      {"mtf 1000", {"mtf 1000"}, ok, "119.9850 35.0180 492", "119.9850 34.9850 2000", 10946, 4},
      {"mtb 1000", {"mtb 1000"}, ok, "119.9850 35.0120 492", "119.9850 34.9850 2000", 8970, 4},
      {"mtr 1000", {"mtr 1000"}, ok, "119.9819 35.0150 525", "119.9850 34.9850 2000", 10002, 4},
      {"mtl 1000", {"mtl 1000"}, ok, "119.9880 35.0150 459", "119.9850 34.9850 2000", 10012, 4},
      {"a negative distance moves the other way", {"mtr -1000"}, ok, "119.9880 35.0150 459", "119.9850 34.9850 2000", 10012, 4},
      {"mvf without a number", {"mvf"}, ok, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"mtf far north is confined", {"mtf 30000"}, ok, "119.9850 35.0285 492", "119.9850 34.9850 2000", 14351, 4},
      {"rvl steps to the left (west)", {"rvl"}, ok, "119.9850 35.0150 492", "119.9902 34.9855 2000", 9957, 4},
      {"rvr", {"rvr"}, ok, "119.9850 35.0150 492", "119.9798 34.9855 2000", 9957, 4},
      {"rtl turns the sight to the left", {"rtl"}, ok, "119.9902 35.0145 435", "119.9850 34.9850 2000", 9966, 4},
      {"rtr", {"rtr"}, ok, "119.9798 35.0145 549", "119.9850 34.9850 2000", 9948, 4},
      {"turns ignore what follows", {"rvlxyz"}, ok, "119.9850 35.0150 492", "119.9902 34.9855 2000", 9957, 4},
      {"md 2", {"md 2"}, ok, "119.9850 35.0150 492", "119.9850 34.9550 3508", 19914, 4},
      {"md 0.5", {"md0.5"}, ok, "119.9850 35.0150 492", "119.9850 35.0000 1246", 4978, 4},
      {"md 0.1 is accepted", {"md 0.1"}, ok, "119.9850 35.0150 492", "119.9850 35.0120 643", 995, 4},
      {"md 10 is accepted", {"md 10"}, ok, "119.9850 35.0150 492", "119.9850 34.7150 15571", 99573, 4},
      {"md 10.5", {"md 10.5"}, "bad multiplier: 1.050000e+01\n", "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"md 0.05", {"md 0.05"}, "bad multiplier: 5.000000e-02\n", "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"md -2", {"md -2"}, "bad multiplier: -2.000000e+00\n", "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"md without a number", {"md"}, "bad multiplier: 0.000000e+00\n", "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"mtu", {"mtu 100"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"mtd", {"mtd 100"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"mt alone", {"mt"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"mtx", {"mtx 100"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"mv alone", {"mv"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"mvx", {"mvx 100"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"rt alone", {"rt"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"rtx", {"rtx"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"rv alone", {"rv"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"rvu", {"rvu"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"m alone", {"m"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"mx", {"mx 5"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
      {"r alone", {"r"}, rejected, "119.9850 35.0150 492", "119.9850 34.9850 2000", 9957, 4},
  };
  const SlopeRun start({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SlopeRun r(c.typed);
    EXPECT_EQ(last_reply(r.console.output), status_block(c));
    if (std::string(c.message) != ok) expect_same_view(r.view(), start.view());
  }
}

TEST(MovementCommands, ForwardFromFiveThousandFeet) {
  // The eye 152.4 units (5000 feet) south of the target: mvf 1000 leaves it
  // 4000 feet away on the same line at the same height; mvb 1000 undoes it.
  const SlopeRun before({"svla 34.99976"});
  const SlopeRun forward({"svla 34.99976", "mvf 1000"});
  const SlopeRun back({"svla 34.99976", "mvf 1000", "mvb 1000"});
  const double feet = before.view().units_per_foot;
  EXPECT_NEAR(horizontal_distance(before.view()) / feet, 5000.0, 1e-6);
  EXPECT_NEAR(horizontal_distance(forward.view()) / feet, 4000.0, 1e-6);
  EXPECT_EQ(forward.view().view_x, before.view().view_x);
  EXPECT_EQ(forward.view().view_z, before.view().view_z);
  EXPECT_NEAR(back.view().view_y, before.view().view_y, 1e-9);
  EXPECT_EQ(back.view().view_x, before.view().view_x);
}

TEST(MovementCommands, MovesAndTurnsThatUndoEachOther) {
  struct Case {
    const char* name;
    std::vector<std::string> there_and_back;
    double tolerance;  // internal units
  } cases[] = {
      {"rvl then rvr", {"rvl", "rvr"}, 1e-9},
      {"rtr then rtl", {"rtr", "rtl"}, 1e-9},
      // The way back follows the new line of sight, turned by 15.24 units
      // across 300: it misses the start by about 15.24^2 / 300 = 0.77 units.
      {"mtr 500 then mtl 500", {"mtr 500", "mtl 500"}, 0.8},
      {"mvr 500 then mvl 500", {"mvr 500", "mvl 500"}, 0.8},
      {"md 2 then md 0.5", {"md 2", "md 0.5"}, 1e-9},
  };
  const SlopeRun start({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SlopeRun r(c.there_and_back);
    EXPECT_NEAR(r.view().view_x, start.view().view_x, c.tolerance);
    EXPECT_NEAR(r.view().view_y, start.view().view_y, c.tolerance);
    EXPECT_NEAR(r.view().view_z, start.view().view_z, 1e-9);
    EXPECT_NEAR(r.view().target_x, start.view().target_x, c.tolerance);
    EXPECT_NEAR(r.view().target_y, start.view().target_y, c.tolerance);
  }
}

TEST(MovementCommands, ThirtySixTurnsComeBackWithinAFewHundredThousandthsOfADegree) {
  // The step's sine 0.1736482 exceeds sin 10 degrees by 2.2e-8, so each
  // turn is 1.3e-6 degrees too wide: 36 turns overshoot by 4.7e-5 degrees,
  // clockwise for rvl and rtr, counter-clockwise for rvr and rtl. The
  // target turns about an eye at the centre, 50 units away, so that it
  // stays inside the target box all the way round.
  const std::vector<std::string> eye_south = {};
  const std::vector<std::string> eye_central = {"stla 35.02", "svla 35.015"};
  struct Case {
    const char* turn;
    bool eye;          // the viewpoint turns about the target
    double overshoot;  // degrees, counter-clockwise positive
  } cases[] = {
      {"rvl", true, -4.68e-5},
      {"rvr", true, 4.68e-5},
      {"rtl", false, 4.68e-5},
      {"rtr", false, -4.68e-5},
  };
  auto bearing = [](const ViewGeometry& v, bool eye) {
    const double dx = eye ? v.view_x - v.target_x : v.target_x - v.view_x;
    const double dy = eye ? v.view_y - v.target_y : v.target_y - v.view_y;
    return std::atan2(dy, dx) * 45.0 / std::atan(1.0);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    std::vector<std::string> typed = c.eye ? eye_south : eye_central;
    const SlopeRun start(typed);
    typed.insert(typed.end(), 36, c.turn);
    const SlopeRun r(typed);
    EXPECT_NEAR(bearing(r.view(), c.eye) - bearing(start.view(), c.eye), c.overshoot, 0.02e-5);
    EXPECT_NEAR(horizontal_distance(r.view()), horizontal_distance(start.view()), 1e-9);
    EXPECT_EQ(r.view().view_z, start.view().view_z);
  }
}

TEST(MovementCommands, SameSpotRefusesMovesAlongTheLineOfSight) {
  // Target and viewpoint set to the same longitude and latitude share x and
  // y exactly: the line of sight has no direction. Moves along or across it
  // are refused and change nothing; height moves, turns and md still run.
  const std::vector<std::string> same_spot = {"stla 35.01", "stlo 119.99", "svla 35.01", "svlo 119.99"};
  const SlopeRun start(same_spot);
  ASSERT_EQ(start.view().view_x, start.view().target_x);
  ASSERT_EQ(start.view().view_y, start.view().target_y);
  for (const char* line : {"mvf 100", "mvb 100", "mvr 100", "mvl 100", "mtf 100", "mtb 100", "mtr 100", "mtl 100"}) {
    SCOPED_TRACE(line);
    std::vector<std::string> typed = same_spot;
    typed.push_back(line);
    const SlopeRun r(typed);
    EXPECT_EQ(last_reply(r.console.output).substr(0, 17), "ERROR, try again\n");
    expect_same_view(r.view(), start.view());
  }
  std::vector<std::string> typed = same_spot;
  typed.insert(typed.end(), {"mvu 100", "rvl", "rtr", "md 2"});
  const SlopeRun r(typed);
  EXPECT_EQ(r.console.output.find("ERROR"), std::string::npos);
  EXPECT_EQ(r.view().view_x, r.view().target_x);
  EXPECT_EQ(r.view().view_y, r.view().target_y);
  EXPECT_FALSE(std::isnan(r.view().view_lon));
}

TEST(MovementCommands, RepeatedMd10ShowsTheLargestDistance) {
  // 9957 feet times 10^5 still fits a 32-bit count; from 10^6 on the
  // status line shows the largest one instead of a wrapped value.
  struct Case {
    int times;
    const char* want;
  } cases[] = {
      {5, "distance to target= 995735295 feet   skip=4\n"},
      {6, "distance to target= 2147483647 feet   skip=4\n"},
      {12, "distance to target= 2147483647 feet   skip=4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.times);
    const SlopeRun r(std::vector<std::string>(static_cast<std::size_t>(c.times), "md 10"));
    EXPECT_NE(last_reply(r.console.output).find(c.want), std::string::npos);
  }
}
