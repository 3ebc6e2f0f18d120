// The trail profile commands: their arguments (a trail number, a file name),
// the answers to a number that names no trail, and the CSV written whole.
#include "session/profile_commands.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "base/whole_file.h"
#include "render/profile_drawing.h"
#include "session/safe_files.h"
#include "session/session_record.h"
#include "trails/profile_text.h"
#include "trails/trail_profile.h"

namespace {
bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(std::string text) {
  while (!text.empty() && blank(text.front())) text.erase(text.begin());
  while (!text.empty() && blank(text.back())) text.pop_back();
  return text;
}

// The trail number typed: an optional sign and digits, nothing else. One
// beyond the range of long is held at its end, which is no trail either.
bool trail_number(const std::string& word, long& number) {
  if (word.empty()) return false;
  const char* begin = word.c_str();
  const bool signed_digits = (begin[0] >= '0' && begin[0] <= '9') || begin[0] == '+' || begin[0] == '-';
  char* end = nullptr;
  number = std::strtol(begin, &end, 10);
  return signed_digits && end != begin && *end == '\0';
}

std::string trail_name(const Session& s, int number) {
  return s.trail_index.trails[static_cast<std::size_t>(number) - 1].name;
}

// "trail 3 (Ridge path)"
std::string trail_title(const Session& s, int number) {
  const std::string name = trail_name(s, number);
  return "trail " + std::to_string(number) + (name.empty() ? "" : " (" + name + ")");
}

// Reads trail `number` when it has a profile; otherwise says why not.
bool profile_of(Session& s, int number, TrailProfile& profile) {
  if (!read_trail_profile(s.arena, s.trails, s.trail_index, number, profile)) {
    console_printf(s, "%s cannot be read from the trail store\n", trail_title(s, number).c_str());
    return false;
  }
  if (profile.points.size() < 2) {
    console_printf(s, "%s has no profile: %d point%s on the map\n", trail_title(s, number).c_str(),
                   static_cast<int>(profile.points.size()), profile.points.size() == 1 ? "" : "s");
    return false;
  }
  return true;
}

// The typed trail number when it names a trail; otherwise says why not.
bool chosen_trail(Session& s, const std::string& word, int& number) {
  long typed;
  if (!trail_number(word, typed)) {
    console_printf(s, "tp: %s is not a trail number\n", word.c_str());
    return false;
  }
  const long count = static_cast<long>(s.trail_index.trails.size());
  if (typed < 1 || typed > count) {
    console_printf(s, "there is no trail %s: the trails are numbered 1 to %ld\n", word.c_str(), count);
    return false;
  }
  number = static_cast<int>(typed);
  return true;
}

void write_profile_csv(Session& s, int number, const TrailProfile& profile, const std::string& name,
                       const std::string& path) {
  std::vector<std::pair<double, double>> lonlat;
  for (const ProfilePoint& p : profile.points) {
    double lon, lat;
    profile_point_lonlat(s.map, s.transform, p, lon, lat);
    lonlat.emplace_back(lon, lat);
  }
  // Made from a map cut short: not written, and the run ends on it.
  if (!map_shortened(s).empty()) return;
  std::string error;
  if (!write_whole_file(path, profile_csv(profile, lonlat), error)) {
    console_printf(s, "can't write %s: %s\n", name.c_str(), error.c_str());
    return;
  }
  console_printf(s, "%s: the profile of %s, %d points\n", name.c_str(), trail_title(s, number).c_str(),
                 static_cast<int>(profile.points.size()));
}

// A profile this viewer wrote: its first line is the CSV's header.
bool is_written_profile(const std::string& path) {
  const std::string header = profile_csv_header;
  return file_start(path, header.size()) == header;
}

// The CSV's name from the typed line at `from`, as wv takes its own; false
// (with the message printed) when it is refused or may not be replaced.
bool take_output_name(Session& s, std::size_t from, std::string& name, std::string& path) {
  std::string refusal;
  name = typed_file_name(s, from, refusal);
  if (!refusal.empty()) {
    console_printf(s, "tp: %s; nothing written\n", refusal.c_str());
    return false;
  }
  if (name.empty()) return true;
  path = session_path(s, name);
  refusal = output_refusal(path, {s.map_file.get(), s.trail_file.get(), s.ps_file.get()},
                           "profile written by this viewer", is_written_profile);
  if (!refusal.empty()) {
    console_printf(s, "can't write %s: %s\n", name.c_str(), refusal.c_str());
    return false;
  }
  return true;
}
}  // namespace

Continue trail_profile_command(Session& s, const char* typed) {
  if (s.trails_present != 1 || s.trail_index.trails.empty()) {
    console_print(s, "no trails to profile\n");
    return Continue::top;
  }
  // 1. "tp": the first line of every trail.
  const std::string rest = trimmed(typed);
  if (rest.empty()) {
    for (int n = 1; n <= static_cast<int>(s.trail_index.trails.size()); ++n) {
      TrailProfile profile;
      if (profile_of(s, n, profile))
        console_print(s, profile_first_line(n, trail_name(s, n), profile_figures(profile)));
    }
    return Continue::top;
  }
  // 2. The trail, which must have a profile.
  std::size_t word_end = 0;
  while (word_end < rest.size() && !blank(rest[word_end])) ++word_end;
  int number;
  TrailProfile profile;
  if (!chosen_trail(s, rest.substr(0, word_end), number) || !profile_of(s, number, profile)) return Continue::top;
  // 3. "tp N FILE": the CSV.
  // The name is taken from the whole typed line: "tp", the blanks before
  // the number, the number.
  std::size_t lead = 0;
  while (blank(typed[lead])) ++lead;
  std::string name, path;
  if (!take_output_name(s, 2 + lead + word_end, name, path)) return Continue::top;
  if (!name.empty()) {
    write_profile_csv(s, number, profile, name, path);
    return Continue::top;
  }
  // 4. "tp N": the three lines, then the drawing, which stays up.
  for (const std::string& line : profile_lines(number, trail_name(s, number), profile_figures(profile)))
    console_print(s, line);
  s.render_mode = RenderMode::trail_profile;
  s.profile_trail = number;
  return Continue::read;
}

void draw_profile_view(Session& s) {
  TrailProfile profile;
  const int number = s.profile_trail;
  if (!read_trail_profile(s.arena, s.trails, s.trail_index, number, profile) || profile.points.size() < 2) return;
  const ProfileFigures figures = profile_figures(profile);
  draw_profile(s.plot, profile, figures, profile_lines(number, trail_name(s, number), figures));
}
