// The whole-map kernels on a 3,601 x 3,601 map (the benchmark terrain, 30 m
// posts, 108 km a side): the ray sweep against the exact visibility in the
// same run, from an eye standing in the middle and from one high beyond the
// south edge, with and without the Earth's curvature; and the summits with
// their prominence. The sweep's agreement with the exact answer is shown
// as a counter.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench_terrain.h"
#include "terrain/earth_curvature.h"
#include "terrain/summits.h"
#include "view/visibility.h"
#include "view/visibility_sweep.h"

namespace {
constexpr int side_posts = 3601;

const HeightField& large_field() {
  static const HeightField field = [] {
    const MapFixture m = ridged_map(side_posts);
    std::vector<i16> heights(m.posts.size());
    for (int column = 0; column < side_posts; ++column)
      for (int row = 0; row < side_posts; ++row)
        heights[static_cast<std::size_t>(row) * side_posts + static_cast<std::size_t>(column)] =
            m.posts[static_cast<std::size_t>(column) * side_posts + static_cast<std::size_t>(row)];
    return make_height_field(side_posts, side_posts, std::move(heights));
  }();
  return field;
}

SightPoint standing_eye() {
  const int c = side_posts / 2, r = side_posts / 2;
  return {c + 0.25, r + 0.5, post_height(large_field(), c, r) + 20.0};
}

// 3,000 m above sea level, 27 km south of the map's south edge.
SightPoint high_eye() { return {side_posts / 2.0, -900, 3000}; }

const double earth = curvature_coefficient(0.13);

double share_seen(const VisibilityRaster& r) {
  return 100.0 * static_cast<double>(std::count(r.visible.begin(), r.visible.end(), 1)) /
         static_cast<double>(r.visible.size());
}

double share_agreeing(const VisibilityRaster& a, const VisibilityRaster& b) {
  std::size_t same = 0;
  for (std::size_t k = 0; k < a.visible.size(); ++k) same += a.visible[k] == b.visible[k];
  return 100.0 * static_cast<double>(same) / static_cast<double>(a.visible.size());
}

void sweep(benchmark::State& state, SightPoint (*eye_of)(), double curvature) {
  const HeightField& f = large_field();
  VisibilityRaster raster;
  for (auto _ : state) {
    compute_visibility_sweep(f, eye_of(), raster, curvature);
    benchmark::DoNotOptimize(raster.visible.data());
  }
  state.counters["visible %"] = share_seen(raster);
  VisibilityRaster exact;
  compute_visibility(f, eye_of(), exact, curvature);
  state.counters["agreeing %"] = share_agreeing(raster, exact);
}

void exact(benchmark::State& state, SightPoint (*eye_of)(), double curvature) {
  const HeightField& f = large_field();
  VisibilityRaster raster;
  for (auto _ : state) {
    compute_visibility(f, eye_of(), raster, curvature);
    benchmark::DoNotOptimize(raster.visible.data());
  }
  state.counters["visible %"] = share_seen(raster);
}

void summits(benchmark::State& state) {
  const HeightField& f = large_field();
  std::size_t count = 0;
  for (auto _ : state) {
    const std::vector<Summit> found = find_summits(f);
    count = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["summits"] = static_cast<double>(count);
}
}  // namespace

BENCHMARK_CAPTURE(sweep, standing, standing_eye, 0.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(exact, standing, standing_eye, 0.0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(sweep, standing_curved, standing_eye, earth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(exact, standing_curved, standing_eye, earth)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(sweep, high, high_eye, 0.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(exact, high, high_eye, 0.0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(summits)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
