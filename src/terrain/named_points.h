// Named points: places a user has named (a hut, a pass, a summit), read from
// a text file of one point a line, NAME<TAB>LONGITUDE<TAB>LATITUDE, degrees
// with longitude positive westward as the viewer takes it; '#' starts a
// comment line. Owns NamedPoint and the reading of the text; where a point
// lies on the map and whether it is seen are left to the view.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct NamedPoint {
  std::string name;  // as in the file, without surrounding blanks
  double lon = 0;    // degrees, positive westward
  double lat = 0;    // degrees, positive northward
};

// The points of the text. A bad line adds a message naming `file_name` and
// the line to `messages` and is left out; blank lines and comments are
// passed over.
std::vector<NamedPoint> parse_named_points(std::string_view text, const std::string& file_name,
                                           std::string& messages);
