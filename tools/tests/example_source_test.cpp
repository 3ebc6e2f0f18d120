// The bundled example's source DEM as examples/jacksboro_dem_to_geotiff.py
// writes it: the terrain's landmarks fall where they are on the ground, and
// examples/jacksboro.map is that GeoTIFF warped bilinearly onto its posts.
// Needs the source archive and the script's Python modules (scripts/deps test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/map_data_file.h"
#include "tests/geo_fixture.h"
#include "tests/large_map_check.h"
#include "support/session_runner.h"

namespace {
const std::string source_dir = RIDGEVIEW_SOURCE_DIR;
constexpr int example_zone = 16;  // UTM 16N, the zone of the map's centre
constexpr double water_m = 305;   // the lake's surface
constexpr double metres_per_degree = 111320;

// The GeoTIFF the script writes: its geotransform and its rows, north first.
struct Dem {
  double geo[6] = {};
  int width = 0, height = 0;
  std::vector<double> z;  // metres, row after row, west to east
  double at(int row, int column) const {
    return z[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(column)];
  }
  double lon_of(double column) const { return geo[0] + (column + 0.5) * geo[1]; }
  double lat_of(double row) const { return geo[3] + (row + 0.5) * geo[5]; }
};

// Runs the conversion script once for all the tests here.
const Dem& converted_dem() {
  static const Dem dem = [] {
    Dem d;
    static ScratchFolder folder;
    std::string err;
    const std::string tiff = folder.file("jacksboro.tif");
    const int status = write_example_source_geotiff(tiff, folder, err);
    if (status != 0) {
      ADD_FAILURE() << "conversion script failed (" << status << "): " << err;
      return d;
    }
    GDALAllRegister();
    GDALDataset* data = static_cast<GDALDataset*>(GDALOpen(tiff.c_str(), GA_ReadOnly));
    if (!data || data->GetGeoTransform(d.geo) != CE_None) {
      ADD_FAILURE() << "cannot read " << tiff;
      if (data) GDALClose(data);
      return d;
    }
    d.width = data->GetRasterXSize();
    d.height = data->GetRasterYSize();
    d.z.resize(static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height));
    if (data->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, d.width, d.height, d.z.data(), d.width,
                                         d.height, GDT_Float64, 0, 0, nullptr) != CE_None)
      ADD_FAILURE() << "cannot read the elevations of " << tiff;
    GDALClose(data);
    return d;
  }();
  return dem;
}

// Ground distance in metres between two nearby places.
double metres_between(double lon1, double lat1, double lon2, double lat2) {
  const double pi = std::acos(-1.0);
  return metres_per_degree *
         std::hypot((lon1 - lon2) * std::cos((lat1 + lat2) / 2 * pi / 180), lat1 - lat2);
}

// The largest 8-connected sheet of cells at exactly the water level.
std::vector<std::pair<int, int>> lake_of(const Dem& d) {
  std::vector<int> sheet(d.z.size(), -1);
  std::vector<std::pair<int, int>> largest;
  int sheets = 0;
  for (int r = 0; r < d.height; ++r)
    for (int c = 0; c < d.width; ++c) {
      if (d.at(r, c) != water_m || sheet[static_cast<std::size_t>(r * d.width + c)] >= 0)
        continue;
      std::vector<std::pair<int, int>> cells = {{r, c}};
      sheet[static_cast<std::size_t>(r * d.width + c)] = sheets;
      for (std::size_t next = 0; next < cells.size(); ++next)
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            const int rr = cells[next].first + dr, cc = cells[next].second + dc;
            if (rr < 0 || rr >= d.height || cc < 0 || cc >= d.width) continue;
            int& mark = sheet[static_cast<std::size_t>(rr * d.width + cc)];
            if (mark >= 0 || d.at(rr, cc) != water_m) continue;
            mark = sheets;
            cells.emplace_back(rr, cc);
          }
      ++sheets;
      if (cells.size() > largest.size()) largest = cells;
    }
  return largest;
}
}  // namespace

// Row 0 is the north edge at the archive's ymax, the south edge a raster's
// height below it: the archive's ymin, which lies that far above ymax.
TEST(ExampleSource, RowsRunSouthFromTheNorthEdge) {
  const Dem& d = converted_dem();
  ASSERT_EQ(d.width, 403);
  ASSERT_EQ(d.height, 344);
  const double third = 1.0 / 1200;  // 3 arc-seconds
  EXPECT_NEAR(d.geo[0], -84.41375, 1e-9);
  EXPECT_NEAR(d.geo[1], third, 1e-12);
  EXPECT_NEAR(d.geo[3], 36.44625, 1e-9);
  EXPECT_NEAR(d.geo[5], -third, 1e-12);
  EXPECT_NEAR(d.geo[3] + d.height * d.geo[5], 36.44625 - 344 * third, 1e-9);
}

// The water surface lies in the south-east quarter, and the dam, where the
// lake meets the river below it, stands near 36.224 N, 84.092 W.
TEST(ExampleSource, LakeAndDamLieWhereTheyAreOnTheGround) {
  const Dem& d = converted_dem();
  ASSERT_FALSE(d.z.empty());
  int water = 0, south_east = 0;
  for (int r = 0; r < d.height; ++r)
    for (int c = 0; c < d.width; ++c)
      if (d.at(r, c) == water_m) {
        ++water;
        if (2 * r >= d.height && 2 * c >= d.width) ++south_east;
      }
  EXPECT_GT(water, 1000);
  EXPECT_GT(5 * south_east, 4 * water) << south_east << " of " << water;

  // The dam: the cell of the lake with the lowest ground within 5 cells
  // (about 400 m), which is the river just below it.
  const auto lake = lake_of(d);
  ASSERT_GT(lake.size(), 500u);
  int dam_row = -1, dam_column = -1;
  double below = water_m;
  for (const auto& [r, c] : lake)
    for (int rr = std::max(r - 5, 0); rr <= std::min(r + 5, d.height - 1); ++rr)
      for (int cc = std::max(c - 5, 0); cc <= std::min(c + 5, d.width - 1); ++cc)
        if (d.at(rr, cc) < below) {
          below = d.at(rr, cc);
          dam_row = r;
          dam_column = c;
        }
  EXPECT_LT(below, water_m - 40) << "river below the lake";
  EXPECT_LT(metres_between(d.lon_of(dam_column), d.lat_of(dam_row), -84.092, 36.224), 400)
      << d.lon_of(dam_column) << " " << d.lat_of(dam_row);
}

// Every post of the map is the bilinear value of the GeoTIFF at the post's
// true place, rounded to whole metres.
TEST(ExampleSource, MapPostsAreTheDemAtTheirPlaces) {
  const Dem& d = converted_dem();
  ASSERT_FALSE(d.z.empty());
  const std::string map = source_dir + "/examples/jacksboro.map";
  MapHeader h;
  std::string error;
  ASSERT_TRUE(read_map_data_header(map, h, error)) << error;
  const std::string bytes = file_bytes(map);
  ASSERT_EQ(bytes.size(), 212u + 2u * static_cast<std::size_t>(h.nx) * h.ny);

  const PostPlaces places = post_places(h, example_zone, false);
  int off = 0;
  double worst = 0;
  for (int i = 0; i < h.nx; ++i)
    for (int k = 0; k < h.ny; ++k) {
      const std::size_t s = static_cast<std::size_t>(i * h.ny + k);
      const auto low = static_cast<unsigned char>(bytes[212 + 2 * s]);
      const auto high = static_cast<unsigned char>(bytes[213 + 2 * s]);
      const double post = static_cast<std::int16_t>(low | (high << 8));
      const double column = (places.lon[s] - d.geo[0]) / d.geo[1] - 0.5;
      const double row = (places.lat[s] - d.geo[3]) / d.geo[5] - 0.5;
      const int c = static_cast<int>(std::floor(column)), r = static_cast<int>(std::floor(row));
      ASSERT_TRUE(c >= 0 && c + 1 < d.width && r >= 0 && r + 1 < d.height) << i << " " << k;
      const double fc = column - c, fr = row - r;
      const double value = (1 - fr) * ((1 - fc) * d.at(r, c) + fc * d.at(r, c + 1)) +
                           fr * ((1 - fc) * d.at(r + 1, c) + fc * d.at(r + 1, c + 1));
      worst = std::fmax(worst, std::fabs(value - post));
      if (std::fabs(value - post) > 0.5 + 1e-3) ++off;
    }
  EXPECT_EQ(off, 0) << "worst " << worst << " m";
}
