// The words of a trail profile: the three lines that sum up a walk, and the
// profile as CSV text. Formats only; the figures are trail_profile's.
#pragma once
#include <string>
#include <vector>

#include "trails/trail_profile.h"

// "trail 2 (Ridge path): 2.91 mi (4.68 km), ascent 1,214 ft (370 m), descent
// 1,056 ft (322 m)"; the name in brackets only when there is one.
std::string profile_first_line(int number, const std::string& name, const ProfileFigures& f);
// The three lines, each ending in a newline.
std::vector<std::string> profile_lines(int number, const std::string& name, const ProfileFigures& f);

// Whole numbers with a comma between thousands: 1,214.
std::string grouped(double value);

// The profile as CSV: a header, then one row per point, its place from
// `lonlat` (east-positive longitude, latitude, degrees; as many as points).
// The grade is that of the stretch ending at the point, empty where there
// is none (the first point, the first after a gap, a stretch of no length).
// The CSV's first line, by which a profile this viewer wrote is known again.
constexpr const char* profile_csv_header = "distance_m,height_m,longitude_deg,latitude_deg,grade_percent\n";

std::string profile_csv(const TrailProfile& profile, const std::vector<std::pair<double, double>>& lonlat);
