// Named points: the parsing of the file's text, line by line.
#include "terrain/named_points.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The whole field is a finite number within [-limit, limit], in plain
// decimal notation (strtod alone would also take hexadecimal and "inf").
bool degrees(std::string_view field, double limit, double& value) {
  field = trim(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  if (field.empty() || field.find_first_not_of("0123456789.eE+-") != field.npos) return false;
  const std::string text(field);
  char* stop = nullptr;
  value = std::strtod(text.c_str(), &stop);
  return stop == text.c_str() + text.size() && std::isfinite(value) && std::fabs(value) <= limit;
}

// "" for a good line, else what is wrong with it.
std::string_view parse_line(std::string_view line, NamedPoint& point) {
  const std::size_t first_tab = line.find('\t');
  const std::size_t second_tab = first_tab == line.npos ? line.npos : line.find('\t', first_tab + 1);
  if (second_tab == line.npos || line.find('\t', second_tab + 1) != line.npos)
    return "expected NAME, LONGITUDE and LATITUDE separated by tabs";
  const std::string_view name = trim(line.substr(0, first_tab));
  if (name.empty()) return "the name is empty";
  if (!degrees(line.substr(first_tab + 1, second_tab - first_tab - 1), 180, point.lon))
    return "the longitude is not a number of degrees from -180 to 180";
  if (!degrees(line.substr(second_tab + 1), 90, point.lat))
    return "the latitude is not a number of degrees from -90 to 90";
  point.name = name;
  return "";
}
}  // namespace

std::vector<NamedPoint> load_named_points(std::FILE* file, const std::string& file_name, std::string& messages) {
  std::vector<NamedPoint> points;
  long number = 0;     // of the line being read, from 1
  int bad_lines = 0;   // skipped for a fault, named or only counted
  bool full = false;   // a point found beyond max_named_points: reading stops
  std::string line;    // its first max_named_point_line + 2 characters at most: the bound, a carriage return, one more
  const auto skip_line = [&](std::string_view problem) {
    if (++bad_lines <= max_named_point_messages)
      messages += file_name + " line " + std::to_string(number) + ": " + std::string(problem) + "; line skipped\n";
  };
  // One whole line: a point, a comment, a blank line or a bad line.
  const auto take_line = [&] {
    ++number;
    std::string_view text = line;
    // A byte-order mark is not part of the first name.
    if (number == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    NamedPoint point;
    std::string_view problem;
    const bool too_long = line.size() > max_named_point_line + 1 ||
                          (line.size() == max_named_point_line + 1 && line.back() != '\r');
    if (too_long) {
      skip_line("longer than " + std::to_string(max_named_point_line) + " characters");
    } else if (trim(text).empty() || trim(text).front() == '#') {
      // a blank line or a comment
    } else if (!(problem = parse_line(text, point)).empty()) {
      skip_line(problem);
    } else if (points.size() == max_named_points) {
      full = true;
    } else {
      points.push_back(std::move(point));
    }
    line.clear();
  };
  char buffer[65536];
  bool line_open = false;  // characters of a line without its newline yet
  for (std::size_t n; !full && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    for (std::string_view piece(buffer, n); !full && !piece.empty();) {
      const std::size_t end = piece.find('\n');
      const std::string_view part = piece.substr(0, end);
      // Beyond the bound a line's characters are dropped as they arrive.
      const std::size_t kept = max_named_point_line + 2;
      line.append(part.substr(0, kept - std::min(line.size(), kept)));
      line_open = end == std::string_view::npos;
      piece.remove_prefix(line_open ? piece.size() : end + 1);
      if (!line_open) take_line();
    }
  }
  if (!full && line_open) take_line();  // a last line without its newline
  if (full)
    messages += file_name + " line " + std::to_string(number) + ": more than " + std::to_string(max_named_points) +
                " named points; the first " + std::to_string(max_named_points) + " are kept\n";
  if (bad_lines > max_named_point_messages)
    messages += file_name + ": " + std::to_string(bad_lines - max_named_point_messages) + " more bad lines skipped\n";
  return points;
}
