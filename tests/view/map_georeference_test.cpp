// The UTM zone of a map whose grid lies in no zone (hand-made headers):
// that of its centre's longitude and latitude; the corner of its cells; and
// the bundled example, whose grid is in its zone. Maps the map maker made at
// zone edges are the converters' tests' (tools/tests/utm_zone_test.cpp).
#include "view/map_georeference.h"

#include <gtest/gtest.h>

#include "support/example_session.h"

TEST(MapGeoreference, AGridInNoZoneTakesTheZoneOfItsCentre) {
  // A 10 x 10 km map whose relative longitude and latitude are zero at its
  // south-west corner and grow 0.1 degree across it (longitude westward).
  struct Case {
    const char* name;
    double lon_origin, lat_origin;  // the south-west corner; longitude positive west
    int zone;
    bool southern;
    int epsg;
  } cases[] = {
      {"Tennessee", 84.28, 36.58, 16, false, 32616},
      {"centre just west of Greenwich", 0.07, 51.4, 30, false, 32630},
      {"centre just east of Greenwich", 0.04, 51.4, 31, false, 32631},
      {"Sydney", -151.1, -33.9, 56, true, 32756},
      {"corner south, centre north of the equator", 78.5, -0.04, 17, false, 32617},
      {"the last zone", -179.9, 10, 60, false, 32660},
      {"the first zone", 179.99, 10, 1, false, 32601},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapHeader m;
    m.x_first = 500000;
    m.x_last = 510000;
    m.y_first = 4000000;
    m.y_last = 4010000;
    m.x_origin = m.x_first;
    m.y_origin = m.y_first;
    m.lon_origin = c.lon_origin;
    m.lat_origin = c.lat_origin;
    GridTransform t;
    t.to_lon[1] = -0.1 / 1000;  // per internal unit of x: 0.1 degree over 1000 units, eastward
    t.to_lat[2] = 0.1 / 1000;
    const MapGeoreference g = map_georeference(m, t);
    EXPECT_EQ(g.utm_zone, c.zone);
    EXPECT_EQ(g.southern, c.southern);
    EXPECT_EQ(g.epsg, c.epsg);
    EXPECT_EQ(g.west, 499985);
    EXPECT_EQ(g.north, 4010015);
  }
}

TEST(MapGeoreference, BundledExample) {
  const ExampleSession e(RIDGEVIEW_SOURCE_DIR, false);
  const MapGeoreference g = map_georeference(e.s.map, e.s.transform);
  // The converter's own report: UTM zone 16N, x 744660..756630, y 4011540..4023510.
  EXPECT_EQ(g.epsg, 32616);
  EXPECT_EQ(g.west, 744660 - 15);
  EXPECT_EQ(g.north, 4023510 + 15);
}
