// Benchmarks of the drawings: "v" and "f" onto the in-memory picture and the
// "ps" page, on the benchmark terrain at several sizes and skips, with and
// without trails. Each case starts a real session on files in a scratch
// folder and then runs the one command over and over. With a graphical
// display (for instance Xvfb) also the window's present of the picture,
// alone and after a "v": the frame a key press in the window would cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_terrain.h"
#include "drivers/window.h"
#include "render/projection.h"
#include "session/commands.h"
#include "session/session.h"
#include "support/session_runner.h"

namespace {

// A session after start-up on an n x n benchmark map, with or without the
// 10,000-point trail file, at the given skip; psout goes to the null device
// so pages can be written without end.
struct BenchSession {
  ScratchFolder folder;
  ScriptConsole console;
  Session session;
  bool ready = false;

  BenchSession(int n, int skip, bool trails) {
    const MapFixture map = ridged_map(n);
    folder.write("map", map.bytes());
    folder.write("trails", trail_file_text(map, 10000));
    // The start-up dialogue, then the input ends: the session keeps every
    // record as start-up left it.
    console.lines = {"map", trails ? "trails" : "no trails", "sk" + std::to_string(skip)};
    session.folder = folder.path;
    const int status = run_session(session, console);
    session.ps_file.reset(std::fopen("/dev/null", "w"));
    session.plot.page.file = session.ps_file.get();
    ready = status == 0 && session.map.nx == n && session.view.skip == skip &&
            session.trails_present == (trails ? 1 : 0) && session.ps_file;
  }

  Continue command(const char* line) {
    std::memset(session.command_line, 0, sizeof session.command_line);
    std::strncpy(session.command_line, line, sizeof session.command_line - 1);
    const Continue next = dispatch(session);
    session.text.printed.clear();  // the heading scale, not piled up
    return next;
  }
};

void drawing(benchmark::State& state, const char* command, int n, int skip, bool trails) {
  BenchSession b(n, skip, trails);
  if (!b.ready) {
    state.SkipWithError("the session did not start on the benchmark map");
    return;
  }
  const bool page = std::strcmp(command, "ps") == 0;
  for (auto _ : state) {
    const i16 pages = b.session.plot.page.pages_begun;
    const Continue next = b.command(command);
    if (page ? b.session.plot.page.pages_begun != pages + 1 : next != Continue::read) {
      state.SkipWithError("the command was not run");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n * n);
}
// The floor of any perspective drawing of the grid: every post read once
// through grid_get and projected, nothing drawn.
void floor_case(benchmark::State& state, int n) {
  BenchSession b(n, 0, false);
  if (!b.ready) {
    state.SkipWithError("the session did not start on the benchmark map");
    return;
  }
  Session& s = b.session;
  compute_view_basis(s.basis, s.view);
  const double x_base = s.map.area_x_min;
  const double y_base = s.map.area_y_min;
  for (auto _ : state) {
    for (i16 i = 0; i < s.map.nx; ++i) {
      for (i16 k = 0; k < s.map.ny; ++k) {
        const i16 h = grid_get(s.arena, s.map, i, k);
        const FramePoint p = project_point(s.basis, s.view, s.field_half_width, to_float(x_base + 3 * i),
                                           to_float(y_base + 3 * k), to_float(h / 10.0));
        benchmark::DoNotOptimize(p);
      }
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n * n);
}
}  // namespace

// The picture of "v" shown in the window: the present alone, or the drawing
// and the present, as one frame.
void present_case(benchmark::State& state, WindowPresenter* window, int n, bool draw) {
  BenchSession b(n, 0, false);
  if (!b.ready || b.command("v") != Continue::read) {
    state.SkipWithError("the session did not start on the benchmark map");
    return;
  }
  window->show(b.session.display);
  for (auto _ : state) {
    if (draw) b.command("v");
    window->show(b.session.display);
    window->keep_waiting();  // the window's events, as the console's wait answers them
  }
  state.counters["scale"] = window->scale();
}

int main(int argc, char** argv) {
  WindowPresenter window;
  if (window.connect()) {
    for (bool draw : {false, true}) {
      const std::string name = std::string(draw ? "frame: v and present" : "present") + "/400x400/skip:0";
      benchmark::RegisterBenchmark(name.c_str(), present_case, &window, 400, draw)->Unit(benchmark::kMillisecond);
    }
  }
  for (int n : {100, 200, 400}) {
    const std::string name = "floor/" + std::to_string(n) + "x" + std::to_string(n);
    benchmark::RegisterBenchmark(name.c_str(), floor_case, n)->Unit(benchmark::kMillisecond);
  }
  for (const char* command : {"v", "f", "ps"}) {
    for (int n : {100, 200, 400}) {
      for (int skip : {0, 1, 4}) {
        for (bool trails : {false, true}) {
          const std::string name = std::string(command) + "/" + std::to_string(n) + "x" +
                                   std::to_string(n) + "/skip:" + std::to_string(skip) +
                                   (trails ? "/trails" : "/no_trails");
          benchmark::RegisterBenchmark(name.c_str(), drawing, command, n, skip, trails)
              ->Unit(benchmark::kMillisecond);
        }
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
