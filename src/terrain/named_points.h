// Named points: places a user has named (a hut, a pass, a summit), read from
// a text file of one point a line, NAME<TAB>LONGITUDE<TAB>LATITUDE, degrees
// with longitude positive westward as the viewer takes it; '#' starts a
// comment line. Owns NamedPoint and the reading of the text; where a point
// lies on the map and whether it is seen are left to the view.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct NamedPoint {
  std::string name;  // as in the file, without surrounding blanks
  double lon = 0;    // degrees, positive westward
  double lat = 0;    // degrees, positive northward
};

// Bounds on what a file can cost: the points kept, the characters of a
// line looked at, and the bad lines named one by one.
constexpr std::size_t max_named_points = 10000;
constexpr std::size_t max_named_point_line = 4096;
constexpr int max_named_point_messages = 20;

// The points of the open file, read line by line, so that the file's size
// costs no memory: a line longer than max_named_point_line (its line end
// not counted) is skipped as it is read, and reading stops at a point
// beyond the first max_named_points, which are kept. A bad line
// adds a message naming `file_name` and the line to `messages` and is left
// out (past max_named_point_messages they are only counted, in one last
// message); blank lines and comments are passed over.
std::vector<NamedPoint> load_named_points(std::FILE* file, const std::string& file_name, std::string& messages);
