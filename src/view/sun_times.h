// When the sun rises and sets at the eye over the real skyline and over a
// level horizon, on one local day, and the sunlight the terrain takes away.
// Owns SunDay and the date arithmetic; the sun's positions are
// solar_position's, the skyline the profile's.
#pragma once
#include <string>
#include <vector>

#include "view/skyline_profile.h"

// When the sun's upper limb is above one horizon during the day.
struct SunPassage {
  bool ever_up = false;      // above it at some moment of the day
  bool always_up = false;    // above it all day
  bool has_rise = false;     // rises above it during the day (then first_rise holds the first)
  bool has_set = false;      // sets below it during the day (then last_set holds the last)
  double first_rise = 0;     // seconds after local midnight
  double last_set = 0;       // seconds after local midnight
  double seconds_up = 0;     // all the day's time above it
};

struct SunPathPoint {
  double seconds = 0;   // after local midnight
  double azimuth = 0;   // degrees from true north
  double altitude = 0;  // degrees, the centre as seen (refraction included)
};

struct SunDay {
  SunPassage skyline;          // over the profile's skyline
  SunPassage level;            // over a level horizon (elevation 0)
  double lost_seconds = 0;     // above the level horizon but behind the terrain
  std::vector<SunPathPoint> path;  // every ten minutes of the day
};

constexpr double seconds_per_day = 86400;

// Julian day of 0 h UT on a Gregorian date.
double julian_day(int year, int month, int day);

// True for a real date written YYYY-MM-DD with a year from 1000 to 3000.
bool parse_date(const std::string& text, int& year, int& month, int& day);

// The day from local midnight (jd_midnight, UT) at east-positive longitude
// `east` and latitude `north`, over `skyline` (not empty). Needs the ephemeris.
SunDay sun_day(double jd_midnight, double east, double north, const SkylineProfile& skyline);

// "HH:MM:SS" of seconds after midnight, rounded to the second.
std::string clock_time(double seconds);
