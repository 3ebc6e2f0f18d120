// The large map's drawings for bench/large_view, one run a process:
//   ridgeview_large_view make PATH N          writes a synthetic N x N large map
//   ridgeview_large_view views MAP ROUNDS [f] "v" (or the wire frame "f") at skip 0: from the map's
//                                             own first view, and on a large map from its centre
//                                             toward the four quarters
//   ridgeview_large_view wv MAP               opens, draws "v" from the centre and writes "wv"
// Prints the median milliseconds of one drawing per view, and its peak resident
// memory (VmHWM) in KiB on standard error.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "session/session.h"
#include "probe_process.h"
#include "support/large_map_fixture.h"
#include "terrain/terrain_grid.h"

namespace {
// Ridges and valleys some 3 km across, 100 to 2,100 m, and finer hills on them.
std::int16_t ridges(std::uint32_t i, std::uint32_t k) {
  const double x = i * 0.002, y = k * 0.0017;
  return static_cast<std::int16_t>(1100 + 700 * std::sin(x) * std::cos(y) + 300 * std::sin(3.1 * x + 2.3 * y) +
                                   60 * std::sin(0.05 * i) * std::sin(0.043 * k));
}

void open_map(Session& s, const std::string& map) {
  session_start(s);
  session_feed(s, map);
  session_feed(s, "");
  if (s.state != SessionState::command) {
    std::fprintf(stderr, "cannot open %s\n", map.c_str());
    std::exit(1);
  }
}

// The eye 150 m above the centre post, the target 5 km off toward `degrees`.
void from_centre(Session& s, double degrees) {
  const int column = s.map.nx / 2, row = s.map.ny / 2;
  const double units = s.map.post_spacing_m / 10.0;
  s.view.view_x = s.map.area_x_min + column * units;
  s.view.view_y = s.map.area_y_min + row * units;
  s.view.view_z = grid_get(s.arena, s.map, static_cast<i16>(column), static_cast<i16>(row)) / 10.0 + 15;
  const double a = degrees * 3.14159265358979 / 180;
  s.view.target_x = s.view.view_x + 500 * std::sin(a);
  s.view.target_y = s.view.view_y + 500 * std::cos(a);
  session_feed(s, "sh");
}

double median_view_ms(Session& s, int rounds, const std::string& drawing) {
  std::vector<double> times;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    session_feed(s, drawing);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

int run(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "make" && argc == 4) {
    const auto n = static_cast<std::uint32_t>(std::stoul(argv[3]));
    return write_whole_file(argv[2], large_map_of(n, n, ridges).bytes()) ? 0 : 1;
  }
  if (what == "views" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "f"))) {
    const std::string drawing = argc == 5 ? "f" : "v";
    Session s;
    open_map(s, argv[2]);
    session_feed(s, "sk 0");
    const int rounds = std::stoi(argv[3]);
    std::printf("own first view %8.2f ms\n", median_view_ms(s, rounds, drawing));
    if (!s.map.large) return 0;
    for (const double degrees : {0.0, 90.0, 180.0, 270.0, 45.0}) {
      from_centre(s, degrees);
      std::printf("centre, %3.0f deg %8.2f ms\n", degrees, median_view_ms(s, rounds, drawing));
    }
    return 0;
  }
  if (what == "wv" && argc == 3) {
    Session s;
    open_map(s, argv[2]);
    from_centre(s, 0);
    auto start = std::chrono::steady_clock::now();
    session_feed(s, "v");
    const double draw = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    const std::string said = session_feed(s, "wv seen.tif").printed;
    const double wv = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("v %.1f ms, wv %.1f ms: %s\n", draw, wv, said.substr(0, said.find('\n')).c_str());
    return 0;
  }
  std::fputs("usage: ridgeview_large_view make PATH N | views MAP ROUNDS [f] | wv MAP\n", stderr);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  const int status = run(argc, argv);
  print_peak_memory();
  return status;
}
