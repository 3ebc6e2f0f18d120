// Transverse Mercator by Krüger's series in the third flattening, to its
// fourth power: the form the national mapping agencies publish, accurate to
// a few micrometres within 4,000 km of the central meridian.
#include "view/utm_projection.h"

#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
constexpr double degree = pi / 180;
constexpr double semi_major_axis = 6378137.0;       // WGS 84, metres
constexpr double flattening = 1 / 298.257223563;    // WGS 84
constexpr double scale_on_meridian = 0.9996;        // UTM
constexpr double false_easting = 500000.0;          // metres
constexpr double false_northing_south = 10000000.0;  // metres
}  // namespace

void lonlat_to_utm(double lon, double lat, int zone, bool southern, double& easting, double& northing) {
  // 1. The ellipsoid's series coefficients.
  const double n = flattening / (2 - flattening);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
  const double rectifying_radius = semi_major_axis / (1 + n) * (1 + n2 / 4 + n4 / 64);
  const double alpha[4] = {n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180,
                           13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440,
                           61 * n3 / 240 - 103 * n4 / 140,
                           49561 * n4 / 161280};
  // 2. Conformal latitude and the longitude from the zone's central meridian.
  const double central_meridian = (6.0 * zone - 183.0) * degree;
  const double phi = lat * degree, lambda = lon * degree - central_meridian;
  const double e = 2 * std::sqrt(n) / (1 + n);  // the first eccentricity
  const double t = std::sinh(std::atanh(std::sin(phi)) - e * std::atanh(e * std::sin(phi)));
  const double xi0 = std::atan2(t, std::cos(lambda));
  const double eta0 = std::atanh(std::sin(lambda) / std::sqrt(1 + t * t));
  // 3. The series, then the scale and the false origin.
  double xi = xi0, eta = eta0;
  for (int j = 1; j <= 4; ++j) {
    xi += alpha[j - 1] * std::sin(2 * j * xi0) * std::cosh(2 * j * eta0);
    eta += alpha[j - 1] * std::cos(2 * j * xi0) * std::sinh(2 * j * eta0);
  }
  easting = false_easting + scale_on_meridian * rectifying_radius * eta;
  northing = (southern ? false_northing_south : 0) + scale_on_meridian * rectifying_radius * xi;
}
