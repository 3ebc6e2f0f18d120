// The sun's day, in steps:
//   1. the sun's right ascension and declination every hour, linear between;
//   2. the upper limb's height above each horizon every 20 s: the true
//      altitude plus the semidiameter, against the horizon's elevation less
//      the refraction there (the limb is seen on the horizon when its true
//      place lies that much lower);
//   3. each change of sign narrowed to a fraction of a second by halving;
//   4. the day's time above each horizon from the crossings, and the time
//      above the level horizon but not above the skyline.
#include "view/sun_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "view/solar_position.h"

namespace {
constexpr double step_seconds = 20;
constexpr int steps = static_cast<int>(seconds_per_day / step_seconds);
constexpr int path_every = 30;  // steps: ten minutes

struct Ephemeris {
  double ra[26], dec[26];  // at each hour of the day and the next one's first

  void sun_at(double seconds, double& right_ascension, double& declination) const {
    const double hour = seconds / 3600;
    const int h = std::min(static_cast<int>(hour), 24);
    const double w = hour - h;
    double next = ra[h + 1];
    if (next - ra[h] > 180) next -= 360;
    if (next - ra[h] < -180) next += 360;
    right_ascension = ra[h] + w * (next - ra[h]);
    declination = dec[h] + w * (dec[h + 1] - dec[h]);
  }
};

struct Sky {
  const Ephemeris& e;
  double jd_midnight, east, north, semidiameter;
  const SkylineProfile& skyline;

  // Degrees the upper limb stands above the horizon (the skyline or level).
  double clearance(double seconds, bool over_skyline, double* azimuth_out = nullptr, double* seen = nullptr) const {
    double ra, dec, azimuth, altitude;
    e.sun_at(seconds, ra, dec);
    sky_place(jd_midnight + seconds / seconds_per_day, ra, dec, east, north, azimuth, altitude);
    if (azimuth_out) *azimuth_out = azimuth;
    if (seen) *seen = altitude + refraction_at(altitude);
    const double horizon = over_skyline ? skyline_elevation_at(skyline, azimuth) : 0;
    return altitude + semidiameter - (horizon - refraction_at(horizon));
  }
};

struct Crossing {
  double seconds;
  bool rising;
};

// The crossing between t0 (up or not as up_at_t0 says) and t1, by halving.
double narrow(const Sky& sky, bool over_skyline, double t0, double t1, bool up_at_t0) {
  for (int k = 0; k < 12; ++k) {
    const double mid = (t0 + t1) / 2;
    if ((sky.clearance(mid, over_skyline) > 0) == up_at_t0) {
      t0 = mid;
    } else {
      t1 = mid;
    }
  }
  return (t0 + t1) / 2;
}

// Up intervals [from, to) of the day over one horizon.
std::vector<std::pair<double, double>> passage(const Sky& sky, bool over_skyline, SunPassage& p) {
  std::vector<std::pair<double, double>> up;
  bool was_up = sky.clearance(0, over_skyline) > 0;
  double since = 0;
  bool all = was_up, any = was_up;
  for (int k = 1; k <= steps; ++k) {
    const double t = k * step_seconds;
    const bool now_up = sky.clearance(t, over_skyline) > 0;
    all = all && now_up;
    any = any || now_up;
    if (now_up == was_up) continue;
    const double at = narrow(sky, over_skyline, t - step_seconds, t, was_up);
    if (now_up) {
      if (!p.has_rise) p.first_rise = at;
      p.has_rise = true;
      since = at;
    } else {
      p.has_set = true;
      p.last_set = at;
      up.push_back({since, at});
    }
    was_up = now_up;
  }
  if (was_up) up.push_back({since, seconds_per_day});
  p.ever_up = any;
  p.always_up = all;
  for (const auto& span : up) p.seconds_up += span.second - span.first;
  return up;
}

double overlap(const std::vector<std::pair<double, double>>& a, const std::vector<std::pair<double, double>>& b) {
  double total = 0;
  for (const auto& x : a) {
    for (const auto& y : b) {
      const double from = std::max(x.first, y.first), to = std::min(x.second, y.second);
      if (to > from) total += to - from;
    }
  }
  return total;
}
}  // namespace

double julian_day(int year, int month, int day) {
  // Gregorian calendar to Julian day number (noon), then back to midnight.
  const long a = (14 - month) / 12;
  const long y = year + 4800 - a, m = month + 12 * a - 3;
  const long number = day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  return static_cast<double>(number) - 0.5;
}

bool parse_date(const std::string& text, int& year, int& month, int& day) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t k : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[k] < '0' || text[k] > '9') return false;
  }
  year = std::stoi(text.substr(0, 4));
  month = std::stoi(text.substr(5, 2));
  day = std::stoi(text.substr(8, 2));
  if (year < 1000 || year > 3000 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days_in[12] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return day <= days_in[month - 1];
}

SunDay sun_day(double jd_midnight, double east, double north, const SkylineProfile& skyline) {
  // 1. Hourly places of the sun.
  Ephemeris e;
  for (int h = 0; h < 26; ++h) sun_equatorial(jd_midnight + h / 24.0, e.ra[h], e.dec[h]);
  const Sky sky{e, jd_midnight, east, north, sun_semidiameter(jd_midnight + 0.5), skyline};
  // 2. The passages over the skyline and over a level horizon, the light
  // the terrain takes, and the sun's path.
  SunDay day;
  const auto over_skyline = passage(sky, true, day.skyline);
  const auto over_level = passage(sky, false, day.level);
  day.lost_seconds = day.level.seconds_up - overlap(over_level, over_skyline);
  for (int k = 0; k <= steps; k += path_every) {
    SunPathPoint point;
    point.seconds = k * step_seconds;
    sky.clearance(point.seconds, false, &point.azimuth, &point.altitude);
    day.path.push_back(point);
  }
  return day;
}

std::string clock_time(double seconds) {
  // Held to the day, so that a set in its last half second reads 23:59:59.
  const long whole = std::min(std::lround(std::fmax(seconds, 0)), static_cast<long>(seconds_per_day) - 1);
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}
