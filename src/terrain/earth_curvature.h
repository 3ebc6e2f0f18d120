// The Earth's curvature and the refraction of the line of sight, as a drop:
// a point at horizontal distance d from the eye is seen as if it stood
// d^2 (1 - k) / (2 R) lower on a flat Earth. Owns the formula only; the
// coefficient in force is the view's (ViewGeometry::curvature).
#pragma once

constexpr double earth_radius_m = 6371000;  // mean radius
constexpr double large_map_start_refraction = 0.13;  // k of a large map's first view; a map data file's has none

// Metres of drop per square metre of distance for refraction coefficient k;
// k = 1 gives 0, no correction.
inline double curvature_coefficient(double k) { return (1 - k) / (2 * earth_radius_m); }

// Metres a point `metres` away from the eye is lowered.
inline double curvature_drop(double coefficient, double metres) { return coefficient * metres * metres; }
