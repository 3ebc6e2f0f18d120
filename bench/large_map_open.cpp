// The large map probe for bench/large_map, one run a process:
//   ridgeview_large_map_open make PATH N   writes a synthetic N x N large map
//   ridgeview_large_map_open open PATH     opens it and quits
//   ridgeview_large_map_open read PATH     opens it, reads every post, quits
//   ridgeview_large_map_open none          quits (the process alone)
// Each prints its peak resident memory (VmHWM) in KiB on standard error.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "probe_process.h"
#include "support/large_map_fixture.h"
#include "terrain/large_map.h"

namespace {
// Ridges and valleys some 3 km across, 100 to 2,100 m.
std::int16_t ridges(std::uint32_t i, std::uint32_t k) {
  const double x = i * 0.002, y = k * 0.0017;
  return static_cast<std::int16_t>(1100 + 700 * std::sin(x) * std::cos(y) + 300 * std::sin(3.1 * x + 2.3 * y));
}

int run(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "none") return 0;
  if (what == "make" && argc == 4) {
    const LargeMapFixture m = large_map_of(static_cast<std::uint32_t>(std::stoul(argv[3])),
                                           static_cast<std::uint32_t>(std::stoul(argv[3])), ridges);
    return write_whole_file(argv[2], m.bytes()) ? 0 : 1;
  }
  if ((what == "open" || what == "read") && argc == 3) {
    LargeMap map;
    const std::string problem = open_large_map(argv[2], map);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      return 1;
    }
    if (what == "read") {
      long long sum = 0;
      for (i32 i = 0; i < map.header.columns; ++i)
        for (i32 k = 0; k < map.header.rows; ++k) sum += large_map_post(map, i, k);
      std::printf("%lld\n", sum);
    }
    return 0;
  }
  std::fputs("usage: ridgeview_large_map_open make PATH N | open PATH | read PATH | none\n", stderr);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  const int status = run(argc, argv);
  print_peak_memory();
  return status;
}
