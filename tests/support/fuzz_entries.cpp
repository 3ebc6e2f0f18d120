#include "support/fuzz_entries.h"

#include <cmath>

#include "support/map_fixture.h"
#include "support/psout_check.h"
#include "support/session_runner.h"
#include "trails/trail_profile.h"

namespace {
std::vector<std::string> split_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(bytes.substr(from, at - from));
  if (from < bytes.size()) lines.push_back(bytes.substr(from));
  return lines;
}

// Reads the trail store (its cursor moves), hence the session by reference.
std::string session_problem(SessionRun& r) {
  if (r.status < 0 || r.status > 6) return "exit status " + std::to_string(r.status);
  const Display& d = r.session.display;
  if (!d.pixels.empty() && d.pixels.size() != static_cast<std::size_t>(picture_width) * picture_height)
    return "picture of " + std::to_string(d.pixels.size()) + " pixels";
  for (std::uint8_t p : d.pixels)
    if (p > 15) return "pixel value " + std::to_string(p);
  // Every trail the reader noted reads back from the store it wrote.
  Session& s = r.session;
  if (s.trails_present == 1) {
    for (std::size_t n = 1; n <= s.trail_index.trails.size(); ++n) {
      TrailProfile profile;
      if (!read_trail_profile(s.arena, s.trails, s.trail_index, static_cast<int>(n), profile))
        return "trail " + std::to_string(n) + " does not read back from the store";
    }
  }
  return psout_problem(r.psout());
}

// One session in a fresh scratch folder holding the given files.
std::string run_with(const std::string& map, const std::string& trails, std::vector<std::string> typed) {
  SessionRun r;
  r.folder.write("map", map);
  r.folder.write("trails", trails);
  typed.insert(typed.begin(), {"map", "trails"});
  r.run(typed);
  return session_problem(r);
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
  return run_with(fuzz_fixed_map(), bytes, {"v", "ps", "f", "ps", "mvf300", "v", "tp", "tp 1", "ps", "q"});
}

std::string fuzz_typed_lines(const std::string& bytes) {
  // "wv", "hz" and "tp" write and "np" reads the file it is given: names that
  // could reach outside the scratch folder are left out ("hz" keeps a
  // folder of its own inside it: one name with a slash only at its end).
  const auto inside_scratch_folder = [](const std::string& line) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) return true;
    if (line.rfind("hz", 0) != 0 || line.find("..") != std::string::npos) return false;
    const bool name_before = slash > 0 && line[slash - 1] != ' ' && line[slash - 1] != '\t';
    return name_before && line.find_first_not_of(" \t", slash + 1) == std::string::npos;
  };
  std::vector<std::string> lines;
  for (std::string& line : split_lines(bytes)) {
    const bool names_a_file = line.rfind("wv", 0) == 0 || line.rfind("np", 0) == 0 || line.rfind("hz", 0) == 0 ||
                              line.rfind("tp", 0) == 0;
    if (!names_a_file || inside_scratch_folder(line)) lines.push_back(std::move(line));
  }
  return run_with(fuzz_fixed_map(), fuzz_fixed_trails(), lines);
}
