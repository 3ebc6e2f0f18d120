// The UTM zone of a map, chosen once for the viewer's raster and the trail
// converter: maps made by the map maker at zone edges and on the equator,
// their "wv" rasters read back with GDAL, and the projection behind the
// choice against OGR's.
#include <gdal_priv.h>
#include <gtest/gtest.h>

#include "common/map_data_file.h"
#include "common/utm_frame.h"
#include "gpx/trail_fit.h"
#include "mkmap/make_map.h"
#include "tests/geo_fixture.h"
#include "view/map_georeference.h"
#include "terrain/utm.h"

// The series' eastings and northings agree with OGR's to well under a millimetre, in
// the point's zone, in the zones either side, and across the equator.
TEST(UtmProjection, AgreesWithOgr) {
  struct Case {
    double lon, lat;
    int zone;
    bool southern;
  } cases[] = {
      {-84.0001, 36.2, 16, false}, {-84.0001, 36.2, 17, false}, {-83.9999, 36.2, 16, false},
      {10.5, -0.0001, 32, true},   {10.5, -0.0001, 32, false},  {10.5, 0.0001, 32, false},
      {151.2, -33.9, 56, true},    {-21.9, 64.1, 27, false},    {179.99, 10, 60, false},
      {-179.99, -10, 1, true},     {9, 47, 32, false},          {3, 80, 31, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lon) + " " + std::to_string(c.lat) + " zone " + std::to_string(c.zone));
    UtmFrame frame;
    ASSERT_TRUE(make_utm_frame(c.zone, c.southern, frame));
    std::vector<double> x = {c.lon}, y = {c.lat};
    std::vector<int> ok;
    to_utm(frame, x, y, ok);
    ASSERT_TRUE(ok[0]);
    double easting, northing;
    utm_of_lonlat(c.zone, c.southern, c.lon, c.lat, easting, northing);
    EXPECT_NEAR(easting, x[0], 1e-4);
    EXPECT_NEAR(northing, y[0], 1e-4);
  }
}

// A map centred a few metres from a zone's edge or the equator: its raster
// names the zone and hemisphere the map maker made it in, as the trail
// converter does, and its corner is the map's.
TEST(UtmZone, TheRasterOfAMapAtAZoneEdgeOrTheEquatorIsInTheMapsZone) {
  struct Case {
    const char* name;
    double lon, lat;  // the centre asked for
    int epsg;
  } cases[] = {
      {"9 m west of the edge of 16 and 17", -84.0001, 36.2, 32616},
      {"9 m east of it", -83.9999, 36.2, 32617},
      {"11 m south of the equator", 10.5, -0.0001, 32732},
      {"11 m north of it", 10.5, 0.0001, 32632},
      {"both: south of the equator, west of the edge of 32 and 33", 11.9999, -0.0001, 32732},
  };
  GDALAllRegister();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    write_lonlat_geotiff(folder.file("dem.tif"), c.lon, c.lat, 0.05, [](double, double) { return 100.0; });
    MapRequest rq;
    rq.raster_path = folder.file("dem.tif");
    rq.centre_lon = c.lon;
    rq.centre_lat = c.lat;
    rq.nx = rq.ny = 40;
    MadeMap made;
    std::string error;
    ASSERT_TRUE(make_map(rq, made, error)) << error;
    ASSERT_EQ((made.southern ? 32700 : 32600) + made.utm_zone, c.epsg);
    ASSERT_TRUE(write_map_data_file(folder.file("map"), made.header, made.posts, error)) << error;

    SessionRun run;
    run.folder.write("map", folder.read("map"));
    run.run({"map", "", "wv seen.tif", "q"});
    const std::string zone = std::to_string(made.utm_zone) + (made.southern ? "S" : "N");
    EXPECT_NE(run.console.output.find("of the map seen, UTM zone " + zone + "\n"), std::string::npos)
        << run.console.output;
    GDALDataset* raster = static_cast<GDALDataset*>(GDALOpen(run.folder.file("seen.tif").c_str(), GA_ReadOnly));
    ASSERT_NE(raster, nullptr);
    const OGRSpatialReference* frame = raster->GetSpatialRef();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::atoi(frame->GetAuthorityCode(nullptr)), c.epsg);
    double geo[6];
    ASSERT_EQ(raster->GetGeoTransform(geo), CE_None);
    EXPECT_EQ(geo[0], made.header.x_first - 15);
    EXPECT_EQ(geo[3], made.header.y_last + 15);
    GDALClose(raster);

    UtmFrame converter_frame;
    ASSERT_TRUE(map_utm_frame(made.header, converter_frame));
    EXPECT_EQ((converter_frame.southern ? 32700 : 32600) + converter_frame.zone, c.epsg);
  }
}
