// Long random sessions: thousands of commands from the real command set with
// random arguments (huge, tiny, negative, overflowing to infinity, empty) and
// random junk, on maps of every shape. After every command the session must
// answer again and keep its invariants; at the end psout must hold one whole
// page per "ps", each of which Ghostscript renders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "support/map_fixture.h"
#include "support/psout_check.h"
#include "support/session_runner.h"

namespace {
enum class Argument { none, real_lonlat, real_feet, real_multiplier, integer };

struct Command {
  const char* word;
  Argument argument;
  int weight;  // relative frequency
};

const Command commands[] = {
    {"sh", Argument::none, 2},          {"stla", Argument::real_lonlat, 4},
    {"stlo", Argument::real_lonlat, 4}, {"svla", Argument::real_lonlat, 4},
    {"svlo", Argument::real_lonlat, 4}, {"svz", Argument::real_feet, 4},
    {"sk", Argument::integer, 4},       {"ps", Argument::none, 2},
    {"f", Argument::none, 2},           {"v", Argument::none, 2},
    {"mtf", Argument::real_feet, 2},    {"mtb", Argument::real_feet, 2},
    {"mtr", Argument::real_feet, 2},    {"mtl", Argument::real_feet, 2},
    {"mvu", Argument::real_feet, 2},    {"mvd", Argument::real_feet, 2},
    {"mvf", Argument::real_feet, 2},    {"mvb", Argument::real_feet, 2},
    {"mvr", Argument::real_feet, 2},    {"mvl", Argument::real_feet, 2},
    {"rtl", Argument::none, 2},         {"rtr", Argument::none, 2},
    {"rvl", Argument::none, 2},         {"rvr", Argument::none, 2},
    {"md", Argument::real_multiplier, 4},
};

// Texts the number readers turn into extreme values: infinity (more digits
// than a double holds), the largest and smallest magnitudes, nothing at all,
// and shapes they read as something else (no exponent: 1e308 is 1).
const std::string many_digits(400, '9');
const std::string extreme_reals[] = {
    "",        " ",       "0",     "-0",     "-",    ".",     many_digits, "-" + many_digits,
    "1e308",   "0.0000000000000000000000000000001", "-0.0000000000000000000000000000001",
    "99999999999", "-99999999999", "9" + many_digits + ".5", "x-.5", "--5",
};
const char* const extreme_integers[] = {"",      " 5",   "0",     "1",     "-1",     "4",
                                        "399",   "400",  "32767", "-32768", "40000", "70000",
                                        "-9999", "007",  "-x",    "+5"};

struct Generator {
  std::mt19937& random;
  double lon_origin, lat_origin, lon_span, lat_span;  // of the map, degrees

  std::size_t below(std::size_t n) { return random() % n; }
  double uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(below(1000000)) / 1e6; }
  std::string format(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.7f", value);
    return text;
  }

  std::string real(Argument kind, bool latitude) {
    if (below(10) < 4) return extreme_reals[below(std::size(extreme_reals))];
    switch (kind) {
      case Argument::real_lonlat:
        // Around the map, from well outside it on one side to the other.
        return latitude ? format(lat_origin + lat_span * uniform(-1.5, 2.5))
                        : format(lon_origin + lon_span * uniform(-1.5, 2.5));
      case Argument::real_feet: return format(uniform(-30000, 30000));
      default: return format(uniform(0, 12));
    }
  }

  std::string junk() {
    std::string line;
    for (std::size_t n = below(120); n > 0; --n) line.push_back(static_cast<char>(1 + below(255)));
    if (!line.empty() && line[0] == 'q') line[0] = 'Q';  // q would end the session
    for (char& c : line)
      if (c == '\n') c = ' ';
    return line;
  }

  std::string line() {
    if (below(40) == 0) return junk();
    int total = 0;
    for (const Command& c : commands) total += c.weight;
    int pick = static_cast<int>(below(static_cast<std::size_t>(total)));
    const Command* command = commands;
    while (pick >= command->weight) pick -= (command++)->weight;
    std::string text = command->word;
    if (command->argument == Argument::integer) {
      text += below(3) == 0 ? std::to_string(static_cast<int>(below(60)))
                            : extreme_integers[below(std::size(extreme_integers))];
    } else if (command->argument != Argument::none) {
      if (below(2) == 0) text += ' ';
      text += real(command->argument, text.back() == 'a');
    }
    return text;
  }
};

// Checks the session each time it asks for the next line, that is after
// every command it has carried out.
struct CheckingConsole : ScriptConsole {
  Session* session = nullptr;
  std::vector<std::string> problems;  // the first few

  bool read_line(std::string& line) override {
    if (session && next >= 2) check(lines[next - 1]);  // past the two file names
    return ScriptConsole::read_line(line);
  }

  void problem(const std::string& command, const std::string& what) {
    if (problems.size() < 10) problems.push_back("after \"" + command.substr(0, 60) + "\": " + what);
  }

  void check(const std::string& command) {
    const Session& s = *session;
    const bool drawing = !command.empty() && (command[0] == 'f' || command[0] == 'v');
    // The session answers: a drawing leaves its picture, anything else ends
    // with a new status block and the prompt.
    if (!drawing && (output.size() < 16 || output.compare(output.size() - 16, 16, "enter a command:") != 0))
      problem(command, "no prompt");
    if (s.view.skip < 0 || s.view.step != s.view.skip + 1)
      problem(command, "skip " + std::to_string(s.view.skip) + " step " + std::to_string(s.view.step));
    if (s.plot.target != PlotTarget::picture) problem(command, "the plot device was left on PostScript");
    if (s.plot.page.pending_segments < 0) problem(command, "negative pending segments");
    // A well-formed trail store is never refused by a drawing.
    if (s.trails_present != 1) problem(command, "trails switched off");
    if (drawing || command.rfind("ps", 0) == 0) {
      const std::size_t size = s.display.pixels.size();
      if (size != 0 && size != static_cast<std::size_t>(picture_width) * picture_height)
        problem(command, "picture of " + std::to_string(size) + " pixels");
      for (std::uint8_t p : s.display.pixels)
        if (p > 15) {
          problem(command, "pixel value " + std::to_string(p));
          break;
        }
    }
  }
};

struct RandomRun {
  ScratchFolder folder;
  CheckingConsole console;
  Session session;
  int status = -1;
};

// A map with hills; lon_sign +1 makes the longitude grow eastward.
MapFixture hilly_map(int nx, int ny, double lon_sign) {
  MapFixture m = flat_map(nx, ny);
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < ny; ++k) {
      const double h = 600 + 500 * std::sin(i * 0.05) * std::cos(k * 0.07) - 4 * ((i * 7 + k * 3) % 50);
      m.posts[static_cast<std::size_t>(i) * static_cast<std::size_t>(ny) + static_cast<std::size_t>(k)] =
          static_cast<std::int16_t>(h);
    }
  if (lon_sign > 0) {
    m.lon_origin = -15.0;  // 15 degrees east
    m.coef[1] = -m.coef[1];
    m.coef[9] = -m.coef[9];
    m.coef[16] = -m.coef[16];
    m.coef[18] = -m.coef[18];
  }
  return m;
}

// Trails that wander across the map and off it, in millionths of a degree.
std::string wandering_trails(std::mt19937& random, const MapFixture& m) {
  auto offset = [&](int n) { return static_cast<double>(static_cast<int>(random() % 200u) - 100) / n; };
  const double lon_span = 1e6 * 1e-4 * m.x_last / 10, lat_span = 1e6 * 1e-4 * m.y_last / 10;
  const double lon_sign = m.coef[9] > 0 ? 1 : -1;
  std::string text = "; wandering trails\n";
  for (int trail = 0; trail < 4; ++trail) {
    text += "1 " + std::to_string(trail % 2 == 0 ? 14 : 9 + trail) + "\n";
    double u = 0.5 + offset(200), v = 0.5 + offset(200);
    for (int point = 0; point < 40; ++point) {
      u += offset(1000);
      v += offset(1000);
      text += std::to_string(static_cast<long>(lon_sign * u * lon_span)) + " " +
              std::to_string(static_cast<long>(v * lat_span)) + "\n";
    }
    text += "2\n";
  }
  return text + "3\n";
}

MapFixture tiny_map() { return hilly_map(2, 2, -1); }
MapFixture empty_map() {
  MapFixture m = flat_map(2, 2);
  m.x_last = m.x_first - 45;  // a span that gives no columns
  m.posts.clear();
  return m;
}
MapFixture eastward_map() { return hilly_map(30, 24, 1); }
MapFixture largest_map() { return hilly_map(400, 400, -1); }

struct MapCase {
  const char* name;  // a test name
  MapFixture (*make)();
  int commands;
  std::uint32_t seed;
} const map_cases[] = {
    {"Tiny2x2", tiny_map, 1500, 1},
    {"EmptyGrid", empty_map, 1000, 2},
    {"EastwardLongitude", eastward_map, 1500, 3},
    {"Grid400x400", largest_map, 600, 4},
};

void PrintTo(const MapCase& c, std::ostream* out) { *out << c.name; }

struct RandomSession : ::testing::TestWithParam<MapCase> {};
}  // namespace

TEST_P(RandomSession, EveryCommandAnswersAndEveryPageRenders) {
  const MapCase& c = GetParam();
  const MapFixture map = c.make();
  std::mt19937 random(c.seed);
  RandomRun r;
  r.folder.write("map", map.bytes());
  r.folder.write("trails", wandering_trails(random, map));
  const double lon_sign = map.coef[9] > 0 ? 1 : -1;
  Generator g{random, map.lon_origin, map.lat_origin, lon_sign * 1e-4 * map.x_last / 10,
              1e-4 * map.y_last / 10};
  std::vector<std::string>& lines = r.console.lines;
  lines = {"map", "trails"};
  int pages = 0;
  for (int n = 0; n < c.commands; ++n) {
    lines.push_back(g.line());
    pages += lines.back().rfind("ps", 0) == 0;
  }
  lines.push_back("q");

  r.console.session = &r.session;
  r.session.folder = r.folder.path;
  r.status = run_session(r.session, r.console);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console.next, lines.size()) << "the session stopped answering";
  for (const std::string& p : r.console.problems) ADD_FAILURE() << p;
  r.session.ps_file.reset();  // flushed and closed, as at the end of the process
  const std::string psout = r.folder.read("psout");
  EXPECT_EQ(psout_problem(psout), "");
  EXPECT_EQ(psout_page_count(psout), pages);
  EXPECT_EQ(ghostscript_problem(r.folder.file("psout")), "");
}

INSTANTIATE_TEST_SUITE_P(Maps, RandomSession, ::testing::ValuesIn(map_cases),
                         [](const ::testing::TestParamInfo<MapCase>& p) { return std::string(p.param.name); });
