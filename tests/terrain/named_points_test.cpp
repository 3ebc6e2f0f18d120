// Named-points files: good lines, comments and blanks, each kind of bad line
// with its message, and the line endings of other systems.
#include "terrain/named_points.h"

#include <gtest/gtest.h>

namespace {
// "name lon lat" of each point, separated by "; ".
std::string describe(const std::vector<NamedPoint>& points) {
  std::string out;
  char number[64];
  for (const NamedPoint& p : points) {
    if (!out.empty()) out += "; ";
    std::snprintf(number, sizeof number, " %.6f %.6f", p.lon, p.lat);
    out += p.name + number;
  }
  return out;
}
}  // namespace

TEST(ParseNamedPoints, LinesGoodAndBad) {
  struct Case {
    const char* name;
    const char* text;
    const char* points;
    const char* messages;
  } cases[] = {
      {"two points", "Hut\t84.210000\t36.630000\nHigh Knob\t84.190500\t36.655000\n",
       "Hut 84.210000 36.630000; High Knob 84.190500 36.655000", ""},
      {"comments, blank lines, no final line end", "# waypoints\n\n  # indented comment\nPass\t-151.1\t-33.9",
       "Pass -151.100000 -33.900000", ""},
      {"Windows line ends and a byte-order mark", "\xEF\xBB\xBFSpring\t84.2\t36.6\r\nCol\t84.3\t36.7\r\n",
       "Spring 84.200000 36.600000; Col 84.300000 36.700000", ""},
      {"blanks around the fields", "  Old Mill \t 84.2 \t+36.6 \n", "Old Mill 84.200000 36.600000", ""},
      {"limits are allowed", "North Pole\t180\t90\nSouth\t-180\t-90\n",
       "North Pole 180.000000 90.000000; South -180.000000 -90.000000", ""},
      {"each bad line is named and skipped",
       "Hut 84.2 36.6\n"
       "Hut\t84.2\n"
       "Hut\t84.2\t36.6\textra\n"
       "\t84.2\t36.6\n"
       "Hut\teast\t36.6\n"
       "Hut\t84.2x\t36.6\n"
       "Hut\t181\t36.6\n"
       "Hut\tnan\t36.6\n"
       "Hut\t84.2\t-90.5\n"
       "Hut\t84.2\t\n"
       "Good\t84.2\t36.6\n",
       "Good 84.200000 36.600000",
       "pts line 1: expected NAME, LONGITUDE and LATITUDE separated by tabs; line skipped\n"
       "pts line 2: expected NAME, LONGITUDE and LATITUDE separated by tabs; line skipped\n"
       "pts line 3: expected NAME, LONGITUDE and LATITUDE separated by tabs; line skipped\n"
       "pts line 4: the name is empty; line skipped\n"
       "pts line 5: the longitude is not a number of degrees from -180 to 180; line skipped\n"
       "pts line 6: the longitude is not a number of degrees from -180 to 180; line skipped\n"
       "pts line 7: the longitude is not a number of degrees from -180 to 180; line skipped\n"
       "pts line 8: the longitude is not a number of degrees from -180 to 180; line skipped\n"
       "pts line 9: the latitude is not a number of degrees from -90 to 90; line skipped\n"
       "pts line 10: the latitude is not a number of degrees from -90 to 90; line skipped\n"},
      {"an empty file", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string messages;
    EXPECT_EQ(describe(parse_named_points(c.text, "pts", messages)), c.points);
    EXPECT_EQ(messages, c.messages);
  }
}
