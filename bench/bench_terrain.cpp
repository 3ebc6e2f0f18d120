// The benchmark landscape: sums of sines for the broad relief, a folded ridge
// line, and short waves for rough ground; the trails and the text forms of
// the grid.
#include "bench_terrain.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double spacing = 30.0;  // metres between posts
constexpr double degrees_per_unit = 1e-4;  // flat_map's transform, per internal unit

int side(const MapFixture& map) { return map.x_last / 30 + 1; }

// Height in metres at (x, y) metres from the south-west corner.
double height_at(double x, double y) {
  const double broad = 250.0 * std::sin(x / 1700.0) * std::cos(y / 2300.0) +
                       180.0 * std::sin((x + y) / 900.0 + 1.0);
  const double fold = 1.0 - std::fabs(std::sin(x / 3100.0 - y / 4700.0));
  const double ridge = 300.0 * fold * fold;
  const double rough = 40.0 * std::sin(x / 210.0) * std::sin(y / 170.0);
  return 600.0 + broad + ridge + rough;
}
}  // namespace

MapFixture ridged_map(int n) {
  MapFixture m = flat_map(n, n, 0);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) {
      m.posts[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(k)] =
          static_cast<std::int16_t>(std::lround(height_at(spacing * i, spacing * k)));
    }
  }
  const double extent = 3.0 * (n - 1);          // internal units
  m.coef[18] = -degrees_per_unit * (extent / 2);  // eye straight south of the centre
  m.coef[19] = -degrees_per_unit * (extent / 4);
  m.coef[20] = (1400.0 + 0.1 * 10.0 * extent) / 0.3048;  // feet
  return m;
}

std::string trail_file_text(const MapFixture& map, int points) {
  const int n = side(map);
  const double extent = spacing * (n - 1);  // metres
  const int trails = 10;
  const int colours[] = {9, 10, 12, 14, 15};
  std::string text = "; benchmark trails, south to north\n";
  char line[64];
  for (int t = 0; t < trails; ++t) {
    std::snprintf(line, sizeof line, "1 %d\n", colours[t % 5]);
    text += line;
    const int count = points / trails + (t < points % trails ? 1 : 0);
    for (int p = 0; p < count; ++p) {
      const double along = (p + 0.5) / count;
      const double x = extent * (0.08 + 0.09 * t + 0.03 * std::sin(along * 19.0 + t));
      const double y = extent * (0.02 + 0.96 * along);
      // Millionths of a degree: longitude counts westward, so east is negative.
      const long lon = std::lround(-1e6 * degrees_per_unit * x / 10.0);
      const long lat = std::lround(1e6 * degrees_per_unit * y / 10.0);
      std::snprintf(line, sizeof line, "%ld %ld\n", lon, lat);
      text += line;
    }
    text += "2\n";
  }
  text += "3\n";
  return text;
}

std::string xyz_text(const MapFixture& map, int stride) {
  const int n = side(map);
  std::string text;
  char line[64];
  for (int i = 0; i < n; i += stride) {
    for (int k = 0; k < n; k += stride) {
      std::snprintf(line, sizeof line, "%d %d %d\n", 30 * i, 30 * k,
                    map.posts[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(k)]);
      text += line;
    }
  }
  return text;
}

std::string matrix_text(const MapFixture& map, int stride) {
  const int n = side(map);
  std::string text;
  char value[16];
  for (int k = 0; k < n; k += stride) {
    for (int i = 0; i < n; i += stride) {
      std::snprintf(value, sizeof value, i == 0 ? "%d" : " %d",
                    map.posts[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(k)]);
      text += value;
    }
    text += '\n';
  }
  return text;
}
