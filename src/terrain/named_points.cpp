// Named points: the parsing of the file's text, line by line.
#include "terrain/named_points.h"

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

std::vector<NamedPoint> parse_named_points(std::string_view text, const std::string& file_name,
                                           std::string& messages) {
  std::vector<NamedPoint> points;
  // A byte-order mark is not part of the first name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == text.npos ? text.size() : end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trim(line).empty() || trim(line).front() == '#') continue;
    NamedPoint point;
    const std::string_view problem = parse_line(line, point);
    if (problem.empty()) {
      points.push_back(std::move(point));
    } else {
      messages += file_name + " line " + std::to_string(number) + ": " + std::string(problem) + "; line skipped\n";
    }
  }
  return points;
}
