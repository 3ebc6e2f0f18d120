// The transverse Mercator series: the conformal latitude, then the
// Gauss-Krüger plane through sums of sines and hyperbolic functions of
// even multiples, each way; the inverse finds the latitude by Newton's
// method from its conformal counterpart.
#include "terrain/utm.h"

#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180;
constexpr double semi_major_m = 6378137;
constexpr double flattening = 1 / 298.257223563;
constexpr double scale_on_meridian = 0.9996;
constexpr double false_easting_m = 500000;
constexpr double false_northing_south_m = 10000000;

struct Series {
  double e = 0;           // first eccentricity
  double radius = 0;      // k0 times the rectifying radius, metres
  double alpha[7] = {};   // forward coefficients, alpha[1..6]
  double beta[7] = {};    // inverse coefficients, beta[1..6]
};

Series make_series() {
  Series s;
  const double n = flattening / (2 - flattening);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
  s.e = std::sqrt(flattening * (2 - flattening));
  s.radius = scale_on_meridian * semi_major_m / (1 + n) * (1 + n2 / 4 + n4 / 64 + n6 / 256);
  s.alpha[1] = n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180 - 127 * n5 / 288 + 7891 * n6 / 37800;
  s.alpha[2] = 13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440 + 281 * n5 / 630 - 1983433 * n6 / 1935360;
  s.alpha[3] = 61 * n3 / 240 - 103 * n4 / 140 + 15061 * n5 / 26880 + 167603 * n6 / 181440;
  s.alpha[4] = 49561 * n4 / 161280 - 179 * n5 / 168 + 6601661 * n6 / 7257600;
  s.alpha[5] = 34729 * n5 / 80640 - 3418889 * n6 / 1995840;
  s.alpha[6] = 212378941 * n6 / 319334400;
  s.beta[1] = n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360 - 81 * n5 / 512 + 96199 * n6 / 604800;
  s.beta[2] = n2 / 48 + n3 / 15 - 437 * n4 / 1440 + 46 * n5 / 105 - 1118711 * n6 / 3870720;
  s.beta[3] = 17 * n3 / 480 - 37 * n4 / 840 - 209 * n5 / 4480 + 5569 * n6 / 90720;
  s.beta[4] = 4397 * n4 / 161280 - 11 * n5 / 504 - 830251 * n6 / 7257600;
  s.beta[5] = 4583 * n5 / 161280 - 108847 * n6 / 3991680;
  s.beta[6] = 20648693 * n6 / 638668800;
  return s;
}

const Series& series() {
  static const Series s = make_series();
  return s;
}

double central_meridian(int zone) { return (6.0 * zone - 183) * degree; }

// tan of the conformal latitude from tan of the latitude.
double conformal_tan(const Series& s, double tan_lat) {
  const double sigma = std::sinh(s.e * std::atanh(s.e * tan_lat / std::hypot(1.0, tan_lat)));
  return tan_lat * std::hypot(1.0, sigma) - sigma * std::hypot(1.0, tan_lat);
}
}  // namespace

void utm_of_lonlat(int zone, bool southern, double lon, double lat, double& easting,
                   double& northing) {
  const Series& s = series();
  const double lambda = lon * degree - central_meridian(zone);
  const double t = conformal_tan(s, std::tan(lat * degree));
  // On the conformal sphere: xi along the meridian, eta across it.
  const double xi_c = std::atan2(t, std::cos(lambda));
  const double eta_c = std::asinh(std::sin(lambda) / std::hypot(t, std::cos(lambda)));
  // Then the ellipsoid's corrections.
  double xi = xi_c, eta = eta_c;
  for (int j = 1; j <= 6; ++j) {
    xi += s.alpha[j] * std::sin(2 * j * xi_c) * std::cosh(2 * j * eta_c);
    eta += s.alpha[j] * std::cos(2 * j * xi_c) * std::sinh(2 * j * eta_c);
  }
  easting = false_easting_m + s.radius * eta;
  northing = (southern ? false_northing_south_m : 0) + s.radius * xi;
}

void lonlat_of_utm(int zone, bool southern, double easting, double northing, double& lon,
                   double& lat) {
  const Series& s = series();
  const double xi = (northing - (southern ? false_northing_south_m : 0)) / s.radius;
  const double eta = (easting - false_easting_m) / s.radius;
  // Back to the conformal sphere.
  double xi_c = xi, eta_c = eta;
  for (int j = 1; j <= 6; ++j) {
    xi_c -= s.beta[j] * std::sin(2 * j * xi) * std::cosh(2 * j * eta);
    eta_c -= s.beta[j] * std::cos(2 * j * xi) * std::sinh(2 * j * eta);
  }
  const double sinh_eta = std::sinh(eta_c), cos_xi = std::cos(xi_c);
  const double t_c = std::sin(xi_c) / std::hypot(sinh_eta, cos_xi);
  // The latitude whose conformal tangent is t_c: Newton's method, which
  // settles to the last bit within a few steps anywhere short of the poles.
  const double e2 = s.e * s.e;
  double t = t_c;
  for (int step = 0; step < 8; ++step) {
    const double t_of = conformal_tan(s, t);
    const double slope = (1 - e2) * std::hypot(1.0, t_of) * std::hypot(1.0, t) / (1 + (1 - e2) * t * t);
    const double change = (t_c - t_of) / slope;
    t += change;
    if (!(std::fabs(change) > 1e-14 * std::fmax(1.0, std::fabs(t)))) break;
  }
  lat = std::atan(t) / degree;
  lon = (central_meridian(zone) + std::atan2(sinh_eta, cos_xi)) / degree;
}

void grid_of_lonlat(const LargeMapHeader& map, double lon, double lat, double& column, double& row) {
  double easting, northing;
  utm_of_lonlat(map.zone, map.southern, lon, lat, easting, northing);
  column = (easting - map.west_easting) / map.spacing_m;
  row = (northing - map.south_northing) / map.spacing_m;
}

void lonlat_of_grid(const LargeMapHeader& map, double column, double row, double& lon, double& lat) {
  lonlat_of_utm(map.zone, map.southern, map.west_easting + column * map.spacing_m,
                map.south_northing + row * map.spacing_m, lon, lat);
}

bool on_the_maps_side(const LargeMapHeader& map, double lon, double lat) {
  if (!(std::fabs(lat) <= 90) || !std::isfinite(lon)) return false;
  const double from_meridian = std::remainder(lon * degree - central_meridian(map.zone), 2 * pi);
  if (!(std::fabs(from_meridian) < pi / 2)) return false;
  double column, row;
  grid_of_lonlat(map, lon, lat, column, row);
  return std::isfinite(column) && std::isfinite(row);
}
