// Benchmark of the label layout alone: crowds of requests, from a view's
// worth to a hundred thousand named points in one frame, under a rough
// skyline, so that a huge named-points file or a large map's summits show
// what they cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "render/label_layout.h"

namespace {
constexpr LabelBox frame{0, 16, 639, 479};

struct Crowd {
  std::vector<int> top = std::vector<int>(640);
  std::vector<LabelRequest> requests;
  explicit Crowd(int n) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> step(-5, 5), below(0, 200), length(10, 20), rank(0, 1000);
    int row = 200;
    for (int& t : top) t = row = std::clamp(row + step(random), 40, 400);
    std::uniform_int_distribution<int> column(0, 639);
    for (int k = 0; k < n; ++k) {
      const int x = column(random);
      requests.push_back({x, std::min(top[static_cast<std::size_t>(x)] + below(random), 479),
                          std::string(static_cast<std::size_t>(length(random)), 'x'), rank(random)});
    }
  }
};

void BM_LayOutLabels(benchmark::State& state) {
  const Crowd crowd(static_cast<int>(state.range(0)));
  std::size_t placed = 0;
  for (auto _ : state) {
    const std::vector<PlacedLabel> labels = lay_out_labels(crowd.requests, frame, crowd.top.data());
    placed = labels.size();
    benchmark::DoNotOptimize(labels.data());
  }
  state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_LayOutLabels)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
