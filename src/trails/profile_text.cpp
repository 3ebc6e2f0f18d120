// Profile text: feet and miles from metres, rounded to the nearest, with the
// thousands grouped; the CSV with metres and degrees as they are.
#include "trails/profile_text.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double metres_per_foot = 0.3048;
constexpr double metres_per_mile = 1609.344;

// NaN and infinities become 0, because std::lround has no defined result for them. Halves round
// away from zero, so 2.5 gives 3 and -2.5 gives -3.
long nearest(double value) { return std::isfinite(value) ? std::lround(value) : 0; }

// "1 h 41 min", the time rounded to the minute.
std::string hours_minutes(double hours) {
  // The total is rounded before it is split, so the minutes part stays below 60: 1.999 h is 119.94
  // min, rounds to 120 and reads "2 h 0 min", not "1 h 60 min".
  const long minutes = nearest(hours * 60);
  char text[64];
  std::snprintf(text, sizeof text, "%ld h %ld min", minutes / 60, minutes % 60);
  return text;
}
}  // namespace

std::string grouped(double value) {
  const long whole = nearest(value);
  // The sign is left off while grouping so that only digits are counted; -0.4 rounds to 0 and gets
  // no minus.
  std::string digits = std::to_string(whole < 0 ? -whole : whole);
  // Working from the right keeps the positions still to come valid after each insertion: 1234567
  // becomes 1234,567 at k = 7, then 1,234,567 at k = 4.
  for (std::size_t k = digits.size(); k > 3; k -= 3) digits.insert(k - 3, ",");
  return whole < 0 ? "-" + digits : digits;
}

std::string profile_first_line(int number, const std::string& name, const ProfileFigures& f) {
  char text[256];
  std::snprintf(text, sizeof text, ": %.2f mi (%.2f km), ascent %s ft (%s m), descent %s ft (%s m)\n",
                f.length_m / metres_per_mile, f.length_m / 1000, grouped(f.ascent_m / metres_per_foot).c_str(),
                grouped(f.ascent_m).c_str(), grouped(f.descent_m / metres_per_foot).c_str(),
                grouped(f.descent_m).c_str());
  // The name is joined as a string, outside the fixed buffer, so its length cannot cut the figures
  // short.
  std::string line = "trail " + std::to_string(number);
  if (!name.empty()) line += " (" + name + ")";
  return line + text;
}

std::vector<std::string> profile_lines(int number, const std::string& name, const ProfileFigures& f) {
  char second[256];
  std::snprintf(second, sizeof second, "highest %s ft, lowest %s ft, steepest %ld %% over %ld m\n",
                grouped(f.highest_m / metres_per_foot).c_str(), grouped(f.lowest_m / metres_per_foot).c_str(),
                nearest(f.steepest_percent), nearest(f.steepest_over_m));
  const std::string third = "walking time " + hours_minutes(f.tobler_hours) + " (Tobler), " +
                            hours_minutes(f.naismith_hours) + " (Naismith)\n";
  return {profile_first_line(number, name, f), second, third};
}

std::string profile_csv(const TrailProfile& profile, const std::vector<std::pair<double, double>>& lonlat) {
  std::string out = profile_csv_header;
  for (std::size_t k = 0; k < profile.points.size(); ++k) {
    const ProfilePoint& p = profile.points[k];
    char row[160];
    // The row ends in a comma, so a point without a grade still has its fifth, empty field.
    std::snprintf(row, sizeof row, "%.1f,%.0f,%.6f,%.6f,", p.distance_m, p.height_m, lonlat[k].first, lonlat[k].second);
    out += row;
    double percent;
    // percent is set only when stretch_grade returns true, so it must not be read otherwise.
    if (stretch_grade(profile, k, percent)) {
      std::snprintf(row, sizeof row, "%.1f", percent);
      out += row;
    }
    out += '\n';
  }
  return out;
}
