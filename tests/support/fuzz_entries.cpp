#include "support/fuzz_entries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "drivers/command_line.h"
#include "drivers/given_lines.h"
#include "support/map_fixture.h"
#include "support/psout_check.h"
#include "support/session_runner.h"
#include "trails/trail_profile.h"

namespace {
std::vector<std::string> split(const std::string& bytes, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find(separator, from)) != std::string::npos; from = at + 1)
    parts.push_back(bytes.substr(from, at - from));
  if (from < bytes.size()) parts.push_back(bytes.substr(from));
  return parts;
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// "wv", "hz" and "tp" write and "np" reads the file it is given: a name that
// could reach outside the scratch folder is no line for a fuzzer to type
// ("hz" keeps a folder of its own inside it: one name with a slash only at
// its end).
bool stays_in_folder(const std::string& line) {
  const bool names_a_file =
      starts_with(line, "wv") || starts_with(line, "np") || starts_with(line, "hz") || starts_with(line, "tp");
  const std::size_t slash = line.find('/');
  if (!names_a_file || slash == std::string::npos) return true;
  if (!starts_with(line, "hz") || line.find("..") != std::string::npos) return false;
  const bool name_before = slash > 0 && line[slash - 1] != ' ' && line[slash - 1] != '\t';
  return name_before && line.find_first_not_of(" \t", slash + 1) == std::string::npos;
}

// Every pixel a palette index: no high half-byte set anywhere. Read eight
// pixels at a time, within the picture, and kept out of the sanitizers'
// instrumentation, so that the whole picture is checked on every run for a
// few microseconds.
#if defined(__clang__)
#define FAST_UNCHECKED __attribute__((no_sanitize("address", "coverage")))
#else
#define FAST_UNCHECKED __attribute__((no_sanitize("address")))
#endif
FAST_UNCHECKED bool palette_indices_only(const std::uint8_t* pixels, std::size_t count) {
  std::uint64_t any = 0;
  std::size_t at = 0;
  for (; at + 8 <= count; at += 8) {
    std::uint64_t eight;
    __builtin_memcpy(&eight, pixels + at, 8);
    any |= eight;
  }
  for (; at < count; ++at) any |= pixels[at];
  return (any & 0xf0f0f0f0f0f0f0f0u) == 0;
}

// Files of the scratch folder a session must leave as they were: the ones
// it reads.
using Untouched = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// What must hold after any session: its exit status, the picture, the pages
// in psout_name (none when it is "") and the files it was given to read,
// and every trail the reader noted read back from the store it wrote (the
// store's cursor moves, hence the run by reference).
std::string session_problem(SessionRun& r, const std::string& psout_name, const Untouched& untouched) {
  if (r.status < 0 || r.status > 6) return "exit status " + std::to_string(r.status);
  const Display& d = r.session.display;
  if (!d.pixels.empty() && d.pixels.size() != static_cast<std::size_t>(picture_width) * picture_height)
    return "picture of " + std::to_string(d.pixels.size()) + " pixels";
  if (!palette_indices_only(d.pixels.data(), d.pixels.size())) return "a pixel that is no palette index";
  for (const auto& [name, bytes] : untouched)
    if (r.folder.read(name) != bytes) return "the file '" + name + "' it read was changed";
  Session& s = r.session;
  if (s.trails_present == 1) {
    for (std::size_t n = 1; n <= s.trail_index.trails.size(); ++n) {
      TrailProfile profile;
      if (!read_trail_profile(s.arena, s.trails, s.trail_index, static_cast<int>(n), profile))
        return "trail " + std::to_string(n) + " does not read back from the store";
    }
  }
  return psout_name.empty() ? "" : psout_problem(r.folder.read(psout_name));
}

// The session's region and picture, kept from run to run. Fresh memory
// every run, they cost more in page faults than the rest of a small run;
// init_arena and the graphics mode zero them all the same, and their size
// never changes, so that a read past their end is still caught.
struct KeptBuffers {
  std::vector<unsigned char> arena;
  std::vector<std::uint8_t> pixels;
};

KeptBuffers& kept_buffers() {
  static KeptBuffers kept;
  return kept;
}

// Runs the session on the console, files resolving in the run's folder,
// with the kept buffers lent to it.
void run_session_in(SessionRun& r, Console& console) {
  KeptBuffers& kept = kept_buffers();
  kept.arena.clear();
  kept.pixels.clear();
  r.session.arena.bytes.swap(kept.arena);
  r.session.display.pixels.swap(kept.pixels);
  r.session.folder = r.folder.path;
  r.status = run_session(r.session, console);
  // The process exit would flush psout; the session object lives on here.
  if (r.session.ps_file) std::fflush(r.session.ps_file.get());
}

// Gives the buffers back once the run has been checked.
void return_buffers(SessionRun& r) {
  KeptBuffers& kept = kept_buffers();
  r.session.arena.bytes.swap(kept.arena);
  r.session.display.pixels.swap(kept.pixels);
}

// One session in the run's fresh scratch folder holding the map and trail
// files, which answer the two prompts.
std::string run_with(SessionRun& r, const std::string& map, const std::string& trails,
                     std::vector<std::string> typed) {
  r.folder.write("map", map);
  r.folder.write("trails", trails);
  typed.insert(typed.begin(), {"map", "trails"});
  r.console.lines = std::move(typed);
  run_session_in(r, r.console);
  const std::string problem = session_problem(r, "psout", {{"map", map}, {"trails", trails}});
  return_buffers(r);
  return problem;
}

std::string run_with(const std::string& map, const std::string& trails, std::vector<std::string> typed) {
  SessionRun r;
  return run_with(r, map, trails, std::move(typed));
}

// The typed lines of the bytes that stay in the folder, "map" only when
// the full picture is wanted.
std::vector<std::string> typed_lines_of(const std::string& bytes, bool with_map_picture) {
  std::vector<std::string> lines;
  for (std::string& line : split(bytes, '\n'))
    if (stays_in_folder(line) && (with_map_picture || !starts_with(line, "map"))) lines.push_back(std::move(line));
  return lines;
}

// A named-points file that holds exactly the points, so that reading it
// must give them back bit for bit. It opens with a comment, as the
// converter's do: a name may begin with the bytes of a byte-order mark,
// which the first line would lose.
std::string named_points_text(const std::vector<NamedPoint>& points) {
  std::string text = "# the points read\n";
  for (const NamedPoint& p : points) {
    char place[80];
    std::snprintf(place, sizeof place, "\t%.17g\t%.17g\n", p.lon, p.lat);
    text += p.name + place;
  }
  return text;
}

// What a point read must be: a name that a file can hold as its first field
// (not empty, no tab or line end, no blank at either end, not a comment) and
// a place on the earth.
std::string named_point_problem(const NamedPoint& p) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  if (p.name.empty() || blank(p.name.front()) || blank(p.name.back()) || p.name.front() == '#' ||
      p.name.find_first_of("\t\n") != std::string::npos)
    return "a named point read with the name '" + p.name + "'";
  if (!std::isfinite(p.lon) || !std::isfinite(p.lat) || std::fabs(p.lon) > 180 || std::fabs(p.lat) > 90)
    return "the named point '" + p.name + "' read at no place on the earth";
  return "";
}

bool same_points(const std::vector<NamedPoint>& a, const std::vector<NamedPoint>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || std::memcmp(&a[i].lon, &b[i].lon, sizeof(double)) != 0 ||
        std::memcmp(&a[i].lat, &b[i].lat, sizeof(double)) != 0)
      return false;
  return true;
}

CommandLine parse_arguments(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"ridgeview"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

// The record spelled out again, options first and every name after "--".
std::vector<std::string> canonical_arguments(const CommandLine& c) {
  std::vector<std::string> arguments = {"-o", c.ps_file_name};
  for (const std::string& line : c.typed_lines) arguments.insert(arguments.end(), {"-e", line});
  arguments.push_back("--");
  arguments.insert(arguments.end(), c.file_names.begin(), c.file_names.end());
  return arguments;
}

bool same_record(const CommandLine& a, const CommandLine& b) {
  return a.action == b.action && a.file_names == b.file_names && a.ps_file_name == b.ps_file_name &&
         a.typed_lines == b.typed_lines && a.error == b.error;
}
}  // namespace

std::string fuzz_fixed_map() {
  MapFixture m = flat_map(12, 10);
  for (int i = 0; i < 12; ++i)
    for (int k = 0; k < 10; ++k) {
      const double hill = 400 * std::sin(i * 0.6) * std::cos(k * 0.5);
      m.posts[static_cast<std::size_t>(i * 10 + k)] = static_cast<std::int16_t>(hill + 150);
    }
  m.coef[20] = 3000.0;
  return m.bytes();
}

std::string fuzz_fixed_trails() {
  // Millionths of a degree relative to the map's origins; the map spans
  // longitudes 0 to -3300 and latitudes 0 to 2700.
  return "; two trails\n"
         "1 14  -300 300  -900 700  -1500 1300  -2400 2100  -3100 2500 2\n"
         "1 10  -200 2600  -1600 1400  -5000 1000  -2800 300  -3000 200 2\n"
         "3\n";
}

std::string fuzz_map_file(const std::string& bytes) {
  return run_with(bytes, fuzz_fixed_trails(), {"sh", "v", "ps", "f", "ps", "q"});
}

std::string fuzz_trail_file(const std::string& bytes) {
  return run_with(fuzz_fixed_map(), bytes, {"v", "ps", "mvf300", "f", "tp", "tp 1", "ps", "q"});
}

std::string fuzz_typed_lines(const std::string& bytes) {
  return run_with(fuzz_fixed_map(), fuzz_fixed_trails(), typed_lines_of(bytes, false));
}

std::string fuzz_map_picture(const std::string& bytes) {
  // A few lines only: each map picture costs milliseconds.
  std::vector<std::string> lines = typed_lines_of(bytes, true);
  if (lines.size() > 8) lines.resize(8);
  lines.insert(lines.end(), {"map", "ps"});
  return run_with(fuzz_fixed_map(), fuzz_fixed_trails(), lines);
}

std::string fuzz_named_points(const std::string& bytes) {
  SessionRun r;
  r.folder.write("points", bytes);
  // Before "np again" (line 5) the points of the first file are checked and
  // written to "again".
  std::vector<NamedPoint> first;
  std::string problem;
  r.console.before_line = [&](std::size_t line) {
    if (line != 5) return;
    first = r.session.landmarks.named;
    for (const NamedPoint& p : first)
      if (problem.empty()) problem = named_point_problem(p);
    r.folder.write("again", named_points_text(first));
  };
  const std::string session =
      run_with(r, fuzz_fixed_map(), fuzz_fixed_trails(), {"np points", "lb", "f", "np again", "q"});
  if (!session.empty()) return session;
  if (!problem.empty()) return problem;
  const std::string count_said = std::to_string(first.size()) + " named points read from points\n";
  if (r.console.output.find(count_said) == std::string::npos)
    return "the count of named points read is not said";
  if (!same_points(first, r.session.landmarks.named))
    return "the named points written out are read back otherwise";
  return "";
}

std::string fuzz_command_line(const std::string& bytes) {
  const std::vector<std::string> arguments = split(bytes, '\0');
  const CommandLine c = parse_arguments(arguments);
  if (c.action == CommandLine::Action::bad) return c.error.empty() ? "a bad command line without a message" : "";
  if (!c.error.empty()) return "a command line that is not bad, with a message";
  if (c.action != CommandLine::Action::run) return "";
  if (c.file_names.size() > 2) return "more than two file names";
  if (c.ps_file_name.empty()) return "an empty page file name";
  if (!same_record(parse_arguments(canonical_arguments(c)), c)) return "its canonical spelling reads otherwise";

  // The session main would run, with files in the scratch folder only.
  for (const std::string& name : c.file_names)
    if (name.find('/') != std::string::npos) return "";
  if (c.ps_file_name.find('/') != std::string::npos) return "";
  // The first few -e lines: what any number of lines does is
  // fuzz_typed_lines' to find.
  CommandLine given = c;
  given.typed_lines.clear();
  for (const std::string& line : c.typed_lines)
    if (given.typed_lines.size() < 3 && stays_in_folder(line) && !starts_with(line, "map"))
      given.typed_lines.push_back(line);
  SessionRun r;
  const std::string map = fuzz_fixed_map(), trails = fuzz_fixed_trails();
  r.folder.write("map", map);
  r.folder.write("trails", trails);
  r.session.ps_file_name = given.ps_file_name;
  GivenLinesConsole console(r.console, r.session, given);
  run_session_in(r, console);
  // The files named to be read stay as they were; the others are the
  // user's to replace: with whole pages when one is psout, with a raster
  // ("wv") otherwise.
  const auto read = [&given](const std::string& name) {
    return std::find(given.file_names.begin(), given.file_names.end(), name) != given.file_names.end();
  };
  Untouched untouched;
  std::string psout_name = given.ps_file_name;
  for (const auto& [name, contents] : Untouched{{"map", map}, {"trails", trails}}) {
    if (read(name)) {
      untouched.emplace_back(name, contents);
    } else if (name == given.ps_file_name && r.folder.read(name) == contents) {
      psout_name = "";  // never opened: the run ended before the map was given
    }
  }
  if (read(psout_name)) psout_name = "";
  const std::string problem = session_problem(r, psout_name, untouched);
  return_buffers(r);
  return problem;
}
