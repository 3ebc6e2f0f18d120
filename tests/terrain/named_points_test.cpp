// Named-points files: good lines, comments and blanks, each kind of bad line
// with its message, and the line endings of other systems.
#include "terrain/named_points.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// "name lon lat" of each point, separated by "; ".
std::string describe(const std::vector<NamedPoint>& points) {
  std::string out;
  // Only the two numbers go through this buffer, the name being appended outside it. Coordinates
  // within the limits take at most 23 characters, as in " -180.000000 -90.000000", and snprintf
  // cuts a longer text instead of overrunning.
  char number[64];
  for (const NamedPoint& p : points) {
    if (!out.empty()) out += "; ";
    std::snprintf(number, sizeof number, " %.6f %.6f", p.lon, p.lat);
    out += p.name + number;
  }
  return out;
}

// The points of a file holding the text.
std::vector<NamedPoint> load_text(const std::string& text, std::string& messages) {
  // tmpfile opens in binary mode, so carriage returns and the byte-order mark reach the loader
  // exactly as the case spells them. The file is removed when it is closed.
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  // Going back to the start is needed before reading what was just written: without it the loader
  // would begin at the end of the text.
  std::rewind(file);
  std::vector<NamedPoint> points = load_named_points(file, "pts", messages);
  std::fclose(file);
  return points;
}
}  // namespace

// Each case compares the points in file order and the whole message text. A good file must
// therefore be silent, and the good line after ten bad ones must still load.
TEST(LoadNamedPoints, LinesGoodAndBad) {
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
    // This call also fills messages, so it has to come before the check below.
    EXPECT_EQ(describe(load_text(c.text, messages)), c.points);
    EXPECT_EQ(messages, c.messages);
  }
}

// What a file can cost is bounded: the longest line looked at, the points
// kept, the bad lines named one by one.
TEST(LoadNamedPoints, BoundsOnLinesPointsAndMessages) {
  // These are 10 characters. With the limit of 4096 the longest name has 4086, which makes the
  // line exactly as long as allowed; the carriage return of a line end is not counted.
  const std::string point = "\t84.2\t36.6";
  const std::string longest_name(max_named_point_line - point.size(), 'n');
  std::string many_points, many_bad_lines;
  // The loop includes its bound, so it writes P0 to P10000, one point too many. Cutting the text
  // at "P10000" leaves the 10000 points that fit.
  for (std::size_t n = 0; n <= max_named_points; ++n) many_points += "P" + std::to_string(n) + point + "\n";
  for (int n = 0; n < max_named_point_messages + 5; ++n) many_bad_lines += "bad\n";
  struct Case {
    const char* name;
    std::string text;
    // In the overlong cases the one point comes from the short line beside the long one, so
    // skipping must stop at the line's end and keep what was read before.
    std::size_t points;
    std::string last_message;  // "" for none
  } cases[] = {
      {"the longest line, with a carriage return", longest_name + point + "\r\n", 1, ""},
      {"a character more", longest_name + "n" + point + "\nB" + point, 1,
       "pts line 1: longer than 4096 characters; line skipped\n"},
      {"a carriage return inside a longer line", longest_name + point + "\r9\nB" + point, 1,
       "pts line 1: longer than 4096 characters; line skipped\n"},
      {"a long last line without its line end", "A" + point + "\n" + std::string(100000, 'x'), 1,
       "pts line 2: longer than 4096 characters; line skipped\n"},
      {"one point too many", many_points, max_named_points,
       "pts line 10001: more than 10000 named points; the first 10000 are kept\n"},
      {"exactly the points kept", many_points.substr(0, many_points.rfind("P10000")), max_named_points, ""},
      {"more bad lines than are named", many_bad_lines + "G" + point, 1, "pts: 5 more bad lines skipped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string messages;
    const std::vector<NamedPoint> points = load_text(c.text, messages);
    EXPECT_EQ(points.size(), c.points);
    // The search starts before the final line end and finds the one closing the message before. In
    // "a\nb\n" it starts at 2, finds 1 and leaves "b\n"; a single message has none before it and
    // is taken whole.
    const std::size_t last = messages.rfind('\n', messages.size() - (messages.empty() ? 0 : 2));
    EXPECT_EQ(messages.substr(last == std::string::npos ? 0 : last + 1), c.last_message);
  }
  std::string messages;
  load_text(many_bad_lines, messages);
  // One line for each bad line named, plus the closing line that counts the other five.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), max_named_point_messages + 1);
}
