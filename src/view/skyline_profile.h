// The skyline around the eye as data: for each of 3,600 azimuths from true
// north, the terrain point of greatest elevation angle up to the map's edge.
// Owns SkylineRay and SkylineProfile; the terrain is the height field's
// bilinear surface, lowered for the Earth's curvature as the drawings are.
#pragma once
#include <vector>

#include "terrain/height_field.h"
#include "terrain/line_of_sight.h"

constexpr int skyline_azimuths = 3600;  // 0.1 degree apart, the first at true north

struct SkylineRay {
  double azimuth = 0;     // degrees clockwise from true north
  double elevation = 0;   // degrees above the eye's level plane
  double distance = 0;    // metres, horizontal, from the eye to the skyline point
  double column = 0;      // posts: where the skyline point lies
  double row = 0;
  bool edge = false;      // the greatest angle lies on the map's edge (the terrain beyond is unknown)
};

struct SkylineProfile {
  std::vector<SkylineRay> rays;  // skyline_azimuths of them, by azimuth; none while the eye is off the map
};

// The profile seen from `eye` (posts, metres). `true_north` is the grid
// bearing of true north at the eye, degrees clockwise from the grid's
// columns (the UTM convergence); `curvature` a coefficient of
// earth_curvature.h, 0 for none. Each ray is sampled every half post from
// the eye to the point where it leaves the map, that point included.
SkylineProfile skyline_profile(const HeightField& f, const SightPoint& eye, double true_north, double curvature);

// The skyline's elevation at any azimuth (degrees from true north), linear
// between the profile's rays; the profile must not be empty.
double skyline_elevation_at(const SkylineProfile& p, double azimuth);

// Degrees below the eye's level of the sea horizon seen from `above_sea`
// metres: -acos(R' / (R' + h)) with R' = R / (1 - k) = 1 / (2 curvature), or
// 0 without the correction (a flat sea meets the level at infinity), and 0
// for an eye at or below sea level. Beyond the map the ground lies no lower
// than the sea, so no real skyline is lower than this.
double sea_horizon(double above_sea, double curvature);

// The profile with every elevation raised to at least `lowest` degrees.
SkylineProfile raised_to(SkylineProfile p, double lowest);
