// The large map's longitude/latitude conversion against PROJ (through
// OGR): grid positions both ways at the corners, the centre and a grid of
// points of 1 degree x 1 degree maps, on a zone's edge and across the
// equator too.
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <memory>

#include "common/utm_frame.h"
#include "terrain/utm.h"

namespace {
constexpr double metres_per_degree = 111320;

struct Proj {
  std::unique_ptr<OGRCoordinateTransformation> to_utm, to_lonlat;
  Proj(int zone, bool southern) {
    OGRSpatialReference utm, geographic;
    utm.importFromEPSG((southern ? 32700 : 32600) + zone);
    geographic.importFromEPSG(4326);
    utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    to_utm.reset(OGRCreateCoordinateTransformation(&geographic, &utm));
    to_lonlat.reset(OGRCreateCoordinateTransformation(&utm, &geographic));
  }
};
}  // namespace

TEST(UtmSeries, GridPositionsAgreeWithProj) {
  const struct {
    const char* name;
    double west, south;  // the map covers 1 degree each way from here
  } maps[] = {
      {"Alps, 32N", 10, 47},
      {"zone edge: half of it in zone 32, placed in 33", 11.5, 57},
      {"on the equator, southern frame", 36, -0.9},
      {"Andes, 19S", -71, -34},
      {"far north, 33N", 14.5, 78},
      {"date line, 60S", 178.5, -18},
  };
  for (const auto& m : maps) {
    SCOPED_TRACE(m.name);
    const double centre_lon = m.west + 0.5, centre_lat = m.south + 0.5;
    LargeMapHeader h;
    h.zone = utm_zone_of(centre_lon);
    h.southern = centre_lat < 0;
    h.spacing_m = 30;
    Proj proj(h.zone, h.southern);
    ASSERT_TRUE(proj.to_utm && proj.to_lonlat);
    // The map's southwest post on whole multiples of its spacing below the
    // box's southwest corner, as the converter places it.
    double x = m.west, y = m.south;
    proj.to_utm->Transform(1, &x, &y);
    h.west_easting = static_cast<i32>(std::floor(x / 30) * 30 - 30000);
    h.south_northing = static_cast<i32>(std::floor(y / 30) * 30 - 3000);
    h.columns = h.rows = 4500;
    double worst_grid = 0, worst_place = 0;
    for (int a = 0; a <= 10; ++a)
      for (int b = 0; b <= 10; ++b) {
        // Places to grid positions.
        const double lon = m.west + a / 10.0, lat = m.south + b / 10.0;
        double column, row;
        grid_of_lonlat(h, lon, lat, column, row);
        double e = lon, n = lat;
        ASSERT_TRUE(proj.to_utm->Transform(1, &e, &n));
        worst_grid = std::fmax(worst_grid, std::hypot(h.west_easting + column * 30 - e,
                                                      h.south_northing + row * 30 - n));
        // Grid positions (the same places' posts) to places.
        double back_lon, back_lat;
        lonlat_of_grid(h, column, row, back_lon, back_lat);
        double plon = h.west_easting + column * 30, plat = h.south_northing + row * 30;
        ASSERT_TRUE(proj.to_lonlat->Transform(1, &plon, &plat));
        const double pi = std::acos(-1.0);
        worst_place = std::fmax(
            worst_place, metres_per_degree * std::hypot((back_lon - plon) * std::cos(lat * pi / 180),
                                                        back_lat - plat));
      }
    EXPECT_LT(worst_grid, 1e-6) << "metres";
    EXPECT_LT(worst_place, 1e-6) << "metres";
  }
}
