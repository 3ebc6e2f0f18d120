// The skyline profile on hand-made terrain with known answers: a single
// cone on a level map (with grid north turned from true north), a ring wall
// round the eye, a flat sea with the Earth's curvature on and off, and an
// eye off the map.
#include "view/skyline_profile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/height_picture.h"
#include "terrain/earth_curvature.h"

namespace {
constexpr double degree = 3.14159265358979323846 / 180;

double angle_between(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::min(d, 360 - d);
}

const SkylineRay& ray_at(const SkylineProfile& p, double azimuth) {
  return p.rays[static_cast<std::size_t>(std::lround(azimuth * 10)) % skyline_azimuths];
}
}  // namespace

// A cone 300 m high, 10 posts in radius, 40 posts east of an eye standing
// on level ground: atan(300 / 1200 m) toward its tip, level elsewhere.
TEST(SkylineProfile, SingleConeOnALevelMap) {
  const HeightField f = height_formula(101, 101, [](int c, int r) {
    const double d = std::hypot(c - 70, r - 50);
    return static_cast<int>(std::max(0.0, 300 * (1 - d / 10)));
  });
  const SightPoint eye{30, 50, 0};
  struct Case {
    double true_north;     // grid bearing of true north
    double cone_azimuth;   // where the cone then stands from true north
  } cases[] = {{0, 90}, {10, 80}, {-1.7, 91.7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.true_north);
    const SkylineProfile p = skyline_profile(f, eye, c.true_north, 0);
    ASSERT_EQ(p.rays.size(), static_cast<std::size_t>(skyline_azimuths));
    const SkylineRay& tip = ray_at(p, c.cone_azimuth);
    EXPECT_NEAR(tip.elevation, std::atan(300.0 / 1200) / degree, 1e-9);
    EXPECT_NEAR(tip.distance, 1200, 1e-6);
    EXPECT_NEAR(tip.column, 70, 1e-6);
    EXPECT_NEAR(tip.row, 50, 1e-6);
    EXPECT_FALSE(tip.edge);
    for (const SkylineRay& r : p.rays) {
      if (angle_between(r.azimuth, c.cone_azimuth) < 20) continue;
      ASSERT_EQ(r.elevation, 0) << r.azimuth;
    }
  }
}

// A round ridge 200 m high whose crest lies 30 posts from the eye: the
// same angle all round, the greatest of atan(h(r) / r) over the ridge's
// inner face, within what whole-metre posts allow.
TEST(SkylineProfile, RingWallRoundTheEye) {
  auto wall = [](double r) { return std::max(0.0, 200 - 2 * (r - 30) * (r - 30)); };
  const HeightField f = height_formula(101, 101, [&](int c, int r) {
    return static_cast<int>(std::lround(wall(std::hypot(c - 50, r - 50))));
  });
  double expected = 0;
  for (double r = 20; r <= 30; r += 0.001) expected = std::max(expected, std::atan(wall(r) / (30 * r)) / degree);
  const SkylineProfile p = skyline_profile(f, {50, 50, 0}, 0, 0);
  ASSERT_EQ(p.rays.size(), static_cast<std::size_t>(skyline_azimuths));
  for (const SkylineRay& r : p.rays) {
    SCOPED_TRACE(r.azimuth);
    ASSERT_NEAR(r.elevation, expected, 0.1);
    ASSERT_NEAR(r.distance, 28.3 * 30, 30);
    ASSERT_FALSE(r.edge);
  }
}

// A flat sea-level map 12 km across, an eye 2 m up in its middle: with the
// correction on, the sea horizon lies at -acos(R' / (R' + h)) with
// R' = R / (1 - k), sqrt(2 R' h) away, short of the edge; with it off the
// sea rises toward the eye's level all the way to the edge.
TEST(SkylineProfile, FlatSeaHorizonWithTheEarthsCurvature) {
  const HeightField sea = height_formula(401, 401, [](int, int) { return 0; });
  const double h = 2;
  struct Case {
    double k;
  } cases[] = {{0}, {0.13}, {-0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    const double r = earth_radius_m / (1 - c.k);
    const SkylineProfile p = skyline_profile(sea, {200, 200, h}, 0, curvature_coefficient(c.k));
    for (const SkylineRay& ray : p.rays) {
      ASSERT_NEAR(ray.elevation, -std::acos(r / (r + h)) / degree, 1e-5) << ray.azimuth;
      ASSERT_NEAR(ray.distance, std::sqrt(2 * r * h), 20) << ray.azimuth;
      ASSERT_FALSE(ray.edge) << ray.azimuth;
    }
  }
  const SkylineProfile flat = skyline_profile(sea, {200, 200, h}, 0, curvature_coefficient(1));
  for (const double azimuth : {0.0, 45.0, 123.4, 270.0}) {
    SCOPED_TRACE(azimuth);
    const SkylineRay& ray = ray_at(flat, azimuth);
    EXPECT_TRUE(ray.edge);
    EXPECT_NEAR(ray.elevation, std::atan(-h / ray.distance) / degree, 1e-12);
    EXPECT_GE(ray.distance, 200 * 30 - 1e-6);
  }
}

TEST(SkylineProfile, NoProfileWithoutAnEyeOnTheMap) {
  const HeightField f = height_formula(5, 5, [](int, int) { return 10; });
  struct Case {
    const char* name;
    HeightField field;
    SightPoint eye;
  } cases[] = {
      {"west of the map", f, {-0.5, 2, 100}},
      {"north of the map", f, {2, 4.01, 100}},
      {"not a number", f, {NAN, 2, 100}},
      {"an infinite eye height", f, {2, 2, INFINITY}},
      {"a map of one post", height_formula(1, 1, [](int, int) { return 10; }), {0, 0, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(skyline_profile(c.field, c.eye, 0, 0).rays.empty());
  }
  // An eye a rounding error off the edge, as the conversions to posts leave
  // an eye placed on it, stands on the edge.
  for (const SightPoint& eye : {SightPoint{2, -3e-11, 100}, SightPoint{4 + 1e-9, 2, 100}}) {
    SCOPED_TRACE(std::to_string(eye.column) + " " + std::to_string(eye.row));
    EXPECT_EQ(skyline_profile(f, eye, 0, 0).rays.size(), static_cast<std::size_t>(skyline_azimuths));
  }
  // On the last post, looking outward, nothing lies ahead.
  const SkylineProfile corner = skyline_profile(f, {4, 4, 100}, 0, 0);
  ASSERT_FALSE(corner.rays.empty());
  EXPECT_TRUE(ray_at(corner, 45).edge);
  EXPECT_EQ(ray_at(corner, 45).elevation, -90);
  EXPECT_LT(ray_at(corner, 225).elevation, 0);
}

TEST(SkylineProfile, ElevationBetweenRaysIsLinearAndWrapsAtNorth) {
  SkylineProfile p;
  for (int a = 0; a < skyline_azimuths; ++a) p.rays.push_back({a / 10.0, a == 0 ? 2.0 : 1.0, 0, 0, 0, false});
  p.rays[1].elevation = 3;
  struct Case {
    double azimuth, elevation;
  } cases[] = {{0, 2}, {0.05, 2.5}, {0.1, 3}, {359.95, 1.5}, {360, 2}, {-0.05, 1.5}, {720.05, 2.5}, {200, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.azimuth);
    EXPECT_NEAR(skyline_elevation_at(p, c.azimuth), c.elevation, 1e-9);
  }
}

// The lowest a real skyline can be: the sea horizon, and the profile
// raised to it.
TEST(SkylineProfile, SeaHorizonBoundsTheSkyline) {
  struct Case {
    double above_sea, k, degrees;
  } cases[] = {
      {850, 0.13, -std::acos(earth_radius_m / 0.87 / (earth_radius_m / 0.87 + 850)) / degree},
      {2, 0, -std::acos(earth_radius_m / (earth_radius_m + 2)) / degree},
      {850, 1, 0},
      {0, 0.13, 0},
      {-400, 0.13, 0},
      {NAN, 0.13, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.above_sea) + " m, k " + std::to_string(c.k));
    EXPECT_NEAR(sea_horizon(c.above_sea, curvature_coefficient(c.k)), c.degrees, 1e-9);
  }
  SkylineProfile p;
  for (const double e : {-3.0, -0.5, 2.0}) p.rays.push_back({0, e, 0, 0, 0, false});
  const SkylineProfile raised = raised_to(p, -0.9);
  EXPECT_EQ(raised.rays[0].elevation, -0.9);
  EXPECT_EQ(raised.rays[1].elevation, -0.5);
  EXPECT_EQ(raised.rays[2].elevation, 2.0);
}
