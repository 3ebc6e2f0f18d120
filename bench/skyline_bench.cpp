// Benchmarks of the skyline: the 3,600 rays of the profile on the bundled
// example from its first eye, with the curvature off and on, and from an
// eye on the ground of the 400 x 400 benchmark terrain; and the whole "hz"
// command in process, profile, table and the file written whole.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench_terrain.h"
#include "loaded_map.h"
#include "session/horizon_commands.h"
#include "terrain/earth_curvature.h"
#include "view/skyline_profile.h"
#include "view/visibility.h"

namespace {
std::unique_ptr<LoadedMap> example_map() {
  std::ifstream in(RIDGEVIEW_SOURCE_DIR "/examples/jacksboro.map", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return LoadedMap::from_bytes(bytes.str());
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

void hz_command(benchmark::State& state) {
  const auto map = example_map();
  if (!map->loaded) {
    state.SkipWithError("the map did not load");
    return;
  }
  for (auto _ : state) {
    map->session.typed_line = "hz skyline.csv";
    const bool taken = write_skyline(map->session);
    benchmark::DoNotOptimize(taken);
    map->session.text.printed.clear();
  }
}
}  // namespace

BENCHMARK_CAPTURE(profile, example_first_eye, false, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(profile, example_first_eye_k013, false, 0.13)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(profile, terrain_eye_on_the_ground, true, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(hz_command)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
