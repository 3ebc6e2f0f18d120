// Benchmarks of what the eye sees: the whole-map visibility on the bundled
// example from its first eye and on the 400 x 400 benchmark terrain from
// its first eye (south of the map, above it) and from an eye standing on
// it; the same map post by post through line_of_sight on one core, for
// scale; the summits and their prominence; the copy of the grid.
#include <benchmark/benchmark.h>


#include "bench_terrain.h"
#include "loaded_map.h"
#include "terrain/summits.h"
#include "view/visibility.h"

namespace {
std::unique_ptr<LoadedMap> example_map() {
  return std::make_unique<LoadedMap>(RIDGEVIEW_SOURCE_DIR "/examples/jacksboro.map");
}

std::unique_ptr<LoadedMap> terrain_map() { return LoadedMap::from_bytes(ridged_map(400).bytes()); }

SightPoint first_eye(const LoadedMap& m) { return eye_point(m.session.map, m.session.view); }

// On the benchmark terrain: a third of the way up from the south, 20 m
// above the ground.
SightPoint standing_eye(const LoadedMap& m) {
  const int column = 200, row = 133;
  return {double(column), double(row), post_height(m.field, column, row) + 20.0};
}

void visibility(benchmark::State& state, std::unique_ptr<LoadedMap> (*make)(),
                SightPoint (*eye_of)(const LoadedMap&)) {
  const auto map = make();
  if (!map->loaded) {
    state.SkipWithError("the map did not load");
    return;
  }
  const SightPoint eye = eye_of(*map);
  VisibilityRaster raster;
  for (auto _ : state) {
    compute_visibility(map->field, eye, raster);
    benchmark::DoNotOptimize(raster.visible.data());
  }
  state.counters["visible %"] =
      100.0 * static_cast<double>(std::count(raster.visible.begin(), raster.visible.end(), 1)) /
      static_cast<double>(raster.visible.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * map->field.nx * map->field.ny);
}

void post_by_post(benchmark::State& state) {
  const auto map = example_map();
  const SightPoint eye = first_eye(*map);
  const HeightField& f = map->field;
  for (auto _ : state) {
    long seen = 0;
    for (int row = 0; row < f.ny; ++row)
      for (int column = 0; column < f.nx; ++column) seen += line_of_sight(f, eye, post_point(f, column, row));
    benchmark::DoNotOptimize(seen);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * f.nx * f.ny);
}

void summits(benchmark::State& state, std::unique_ptr<LoadedMap> (*make)()) {
  const auto map = make();
  std::size_t count = 0;
  for (auto _ : state) {
    const std::vector<Summit> found = find_summits(map->field);
    count = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["summits"] = static_cast<double>(count);
}

void fill(benchmark::State& state) {
  const auto map = example_map();
  HeightField f;
  for (auto _ : state) {
    fill_height_field(f, map->session.map, map->session.arena);
    benchmark::DoNotOptimize(f.heights.data());
  }
}
}  // namespace

BENCHMARK_CAPTURE(visibility, example_first_eye, example_map, first_eye)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(visibility, terrain400_first_eye, terrain_map, first_eye)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(visibility, terrain400_standing_eye, terrain_map, standing_eye)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(post_by_post)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(summits, example, example_map)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(summits, terrain400, terrain_map)->Unit(benchmark::kMillisecond);
BENCHMARK(fill)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
