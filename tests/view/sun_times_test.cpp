// The sun's day at the eye: the level horizon's rise and set against
// another ephemeris on ten dates across a year, a skyline level with the
// eye, one raised all round and one with a peak the noon sun dips behind,
// polar night and midnight sun, the dates taken and refused, the clock.
#include "view/sun_times.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "view/solar_position.h"

namespace {
SkylineProfile skyline(double (*elevation)(double azimuth)) {
  SkylineProfile p;
  for (int a = 0; a < skyline_azimuths; ++a) {
    SkylineRay r;
    r.azimuth = a / 10.0;
    r.elevation = elevation(r.azimuth);
    p.rays.push_back(r);
  }
  return p;
}

double level(double) { return 0; }
double five_degrees(double) { return 5; }
double peak_in_the_south(double azimuth) { return azimuth > 170 && azimuth < 190 ? 45 : 0; }

// The output of a command, or "" when it fails.
std::string command_output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    if (::pclose(p) != 0) out.clear();
  }
  return out;
}
}  // namespace

TEST(SunDay, LevelHorizonAgreesWithAnotherEphemerisWithinHalfAMinute) {
  ASSERT_TRUE(solar_ephemeris_available());
  const char* dates[] = {"2026-01-15", "2026-02-14", "2026-03-20", "2026-04-22", "2026-05-30",
                         "2026-06-21", "2026-08-05", "2026-09-23", "2026-10-31", "2026-12-21"};
  struct Place {
    const char* name;
    double east, north;
  } places[] = {{"the example", -84.21, 36.24}, {"far north", 18.95, 62.5}, {"south", 151.2, -33.9}};
  // The first python3 on the path that has the ephemeris.
  const std::string script = std::string(RIDGEVIEW_SOURCE_DIR) + "/tests/view/level_sun_times.py";
  std::string python;
  for (const char* candidate : {"python3 -c 'import ephem' 2>/dev/null && echo python3",
                                       "for p in $(which -a python3); do $p -c 'import ephem' 2>/dev/null && "
                                       "echo $p && break; done"}) {
    python = command_output(candidate);
    if (!python.empty()) break;
  }
  if (python.empty()) GTEST_SKIP() << "no python3 with ephem: run scripts/deps test";
  python.erase(python.find_last_not_of('\n') + 1);
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    std::string command = python + " " + script + " " + std::to_string(place.east) + " " + std::to_string(place.north);
    for (const char* date : dates) command += std::string(" ") + date;
    std::istringstream reference(command_output(command));
    for (const char* date : dates) {
      SCOPED_TRACE(date);
      double rise, set;
      ASSERT_TRUE(reference >> rise >> set);
      int y, m, d;
      ASSERT_TRUE(parse_date(date, y, m, d));
      // The day from 0 h UT; a set after midnight UT falls in the next day.
      const SunDay day = sun_day(julian_day(y, m, d), place.east, place.north, skyline(level));
      ASSERT_TRUE(day.level.has_rise);
      EXPECT_NEAR(day.level.first_rise, rise, 30);
      if (set < seconds_per_day) {
        ASSERT_TRUE(day.level.has_set);
        EXPECT_NEAR(day.level.last_set, set, 30);
      }
    }
  }
}

TEST(SunDay, SkylinesRaisedAllRoundOrAtOnePeak) {
  const double jd = julian_day(2026, 12, 21) + 5 / 24.0;  // local midnight at UTC-5
  const SunDay flat = sun_day(jd, -84.21, 36.24, skyline(level));
  EXPECT_NEAR(flat.skyline.first_rise, flat.level.first_rise, 0.5);
  EXPECT_NEAR(flat.skyline.last_set, flat.level.last_set, 0.5);
  EXPECT_NEAR(flat.lost_seconds, 0, 1);
  // Five degrees all round: later up, earlier down, the difference lost.
  const SunDay raised = sun_day(jd, -84.21, 36.24, skyline(five_degrees));
  EXPECT_GT(raised.skyline.first_rise, flat.level.first_rise + 20 * 60);
  EXPECT_LT(raised.skyline.last_set, flat.level.last_set - 20 * 60);
  EXPECT_NEAR(raised.lost_seconds, flat.level.seconds_up - raised.skyline.seconds_up, 1);
  // A peak in the south that the winter noon sun (31 degrees up) passes
  // behind: rise and set as over the level horizon, the gap lost.
  const SunDay peak = sun_day(jd, -84.21, 36.24, skyline(peak_in_the_south));
  EXPECT_NEAR(peak.skyline.first_rise, flat.level.first_rise, 0.5);
  EXPECT_NEAR(peak.skyline.last_set, flat.level.last_set, 0.5);
  EXPECT_GT(peak.lost_seconds, 30 * 60);
  EXPECT_LT(peak.lost_seconds, 120 * 60);
  EXPECT_NEAR(peak.lost_seconds, flat.level.seconds_up - peak.skyline.seconds_up, 1);
}

TEST(SunDay, PolarNightAndMidnightSun) {
  struct Case {
    const char* name;
    int year, month, day;
    double east, north;
    bool ever_up, always_up;
  } cases[] = {
      {"Svalbard at midwinter", 2026, 12, 21, 15.6, 78.2, false, false},
      {"Svalbard at midsummer", 2026, 6, 21, 15.6, 78.2, true, true},
      {"the Antarctic coast at its midwinter", 2026, 6, 21, 166.7, -77.8, false, false},
      {"the arctic circle's south at midwinter: a short day", 2026, 12, 21, 25.7, 66.0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SunDay d = sun_day(julian_day(c.year, c.month, c.day), c.east, c.north, skyline(level));
    EXPECT_EQ(d.level.ever_up, c.ever_up);
    EXPECT_EQ(d.level.always_up, c.always_up);
    EXPECT_EQ(d.skyline.ever_up, c.ever_up);
    EXPECT_EQ(d.level.has_rise, c.ever_up && !c.always_up);
    EXPECT_EQ(d.lost_seconds, 0);
  }
}

TEST(SunDay, DatesTakenAndRefused) {
  struct Case {
    const char* text;
    bool taken;
    int year, month, day;
  } cases[] = {
      {"2026-12-25", true, 2026, 12, 25}, {"2024-02-29", true, 2024, 2, 29}, {"2000-02-29", true, 2000, 2, 29},
      {"1000-01-01", true, 1000, 1, 1},   {"3000-12-31", true, 3000, 12, 31},
      {"2026-02-29", false, 0, 0, 0},     {"1900-02-29", false, 0, 0, 0},     {"2026-04-31", false, 0, 0, 0},
      {"2026-13-01", false, 0, 0, 0},     {"2026-00-10", false, 0, 0, 0},     {"2026-01-00", false, 0, 0, 0},
      {"0999-12-31", false, 0, 0, 0},     {"3001-01-01", false, 0, 0, 0},     {"26-01-01", false, 0, 0, 0},
      {"2026-1-01", false, 0, 0, 0},      {"2026/01/01", false, 0, 0, 0},     {"2026-01-01x", false, 0, 0, 0},
      {"+026-01-01", false, 0, 0, 0},     {"", false, 0, 0, 0},               {"tomorrow", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int y = 0, m = 0, d = 0;
    EXPECT_EQ(parse_date(c.text, y, m, d), c.taken);
    if (c.taken) {
      EXPECT_EQ(std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d),
                std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    }
  }
  // Julian days of known dates.
  EXPECT_EQ(julian_day(2000, 1, 1), 2451544.5);
  EXPECT_EQ(julian_day(1858, 11, 17), 2400000.5);
}

TEST(SunDay, ClockTimes) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"}, {59.4, "00:00:59"}, {59.5, "00:01:00"}, {3600 * 7 + 60 * 41 + 30, "07:41:30"},
               {86399.4, "23:59:59"}, {86399.6, "23:59:59"}, {-3, "00:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(clock_time(c.seconds), c.text);
  }
}
