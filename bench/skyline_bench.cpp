// Benchmarks of the skyline: the 3,600 rays of the profile on the bundled
// example from its first eye, with the curvature off and on, and from an
// eye on the ground of the 400 x 400 benchmark terrain; and the whole "hz"
// command in process, profile, table and the file written whole, on the
// example and from the centre of a synthetic 3,601 x 3,601 large map.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_terrain.h"
#include "loaded_map.h"
#include "session/horizon_commands.h"
#include "support/large_map_fixture.h"
#include "terrain/terrain_grid.h"
#include "terrain/earth_curvature.h"
#include "view/skyline_profile.h"
#include "view/visibility.h"

namespace {
std::unique_ptr<LoadedMap> example_map() {
  return std::make_unique<LoadedMap>(RIDGEVIEW_SOURCE_DIR "/examples/jacksboro.map");
}

void profile(benchmark::State& state, bool ground_eye, double k) {
  const auto map = ground_eye ? LoadedMap::from_bytes(ridged_map(400).bytes()) : example_map();
  if (!map->loaded) {
    state.SkipWithError("the map did not load");
    return;
  }
  SightPoint eye = eye_point(map->session.map, map->session.view);
  if (ground_eye) eye = {200, 133, post_height(map->field, 200, 133) + 2.0};
  std::size_t edge = 0;
  for (auto _ : state) {
    const SkylineProfile p = skyline_profile(map->field, eye, 1.7, curvature_coefficient(k));
    edge = 0;
    for (const SkylineRay& r : p.rays) edge += r.edge;
    benchmark::DoNotOptimize(p.rays.data());
  }
  state.counters["at the edge"] = static_cast<double>(edge);
}

// Ridges and valleys some 3 km across, 100 to 2,100 m, and finer hills on
// them, as bench/large_view draws.
std::int16_t ridges(std::uint32_t i, std::uint32_t k) {
  const double x = i * 0.002, y = k * 0.0017;
  return static_cast<std::int16_t>(1100 + 700 * std::sin(x) * std::cos(y) + 300 * std::sin(3.1 * x + 2.3 * y) +
                                   60 * std::sin(0.05 * i) * std::sin(0.043 * k));
}

void hz_command(benchmark::State& state, bool large) {
  const auto map = large ? LoadedMap::from_bytes(large_map_of(3601, 3601, ridges).bytes()) : example_map();
  if (!map->loaded) {
    state.SkipWithError("the map did not load");
    return;
  }
  Session& s = map->session;
  if (large) {
    // The eye 15 m above the centre post, as the viewer's curvature starts.
    const int column = s.map.nx / 2, row = s.map.ny / 2;
    const double units = s.map.post_spacing_m / 10.0;
    s.view.view_x = s.map.area_x_min + column * units, s.view.view_y = s.map.area_y_min + row * units;
    s.view.view_z = grid_get(s.arena, s.map, static_cast<i16>(column), static_cast<i16>(row)) / 10.0 + 1.5;
    s.view.target_x = s.view.view_x, s.view.target_y = s.view.view_y + 500;
  }
  for (auto _ : state) {
    s.typed_line = "hz skyline.csv";
    const bool taken = write_skyline(s);
    benchmark::DoNotOptimize(taken);
    s.text.printed.clear();
  }
}
}  // namespace

BENCHMARK_CAPTURE(profile, example_first_eye, false, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(profile, example_first_eye_k013, false, 0.13)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(profile, terrain_eye_on_the_ground, true, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hz_command, example, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hz_command, large_3601_centre, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
