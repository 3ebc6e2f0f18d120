// Heading scale: compass headings of directions, and the printed scale of
// the worked views, including views whose line of sight has no direction.
#include "render/heading_scale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "render/projection.h"
#include "support/scene.h"

// Headings come in tens of degrees clockwise from north, with x pointing east and y north, and the
// fraction is cut off: (1, 1) is 45 degrees and gives 4, (-1, 1) is 315 and gives 31. Exact north
// gives 0, but a direction a hair to its west can give 36 instead, so callers meet both values.
TEST(CompassHeading, Examples) {
  struct Case {
    double x, y;
    i16 heading;
  } cases[] = {
      {1, 0, 9},   {0, 1, 0},   {-1, 0, 27},  {0, -1, 18},         {1, 1, 4},
      {-1, 1, 31}, {1, -1, 13}, {-1, -1, 22}, {-0.000001, 1, 35},  {-0.000000001, 1, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(compass_heading(c.x, c.y), c.heading);
  }
}

namespace {
// The 80 columns with the labels placed.
std::string scale_line(std::initializer_list<std::pair<int, const char*>> labels) {
  std::string line(80, ' ');
  // Each label overwrites as many blanks as it has characters, so the line keeps its 80 columns as
  // long as the label ends by column 79.
  for (const auto& [column, label] : labels) line.replace(static_cast<std::size_t>(column), std::string(label).size(), label);
  return line;
}

std::string printed_scale(double vx, double vy, double vz, double tx, double ty, double tz) {
  Scene scene;
  scene.look(vx, vy, vz, tx, ty, tz, 4);
  // The scale reads the basis, so it has to be made from the view first. A view without a
  // direction goes through the same two calls and must come out as blanks.
  compute_view_basis(scene.s.basis, scene.s.view);
  print_heading_scale(scene.console, scene.s.view, scene.s.basis, scene.s.field_half_width);
  return scene.console.output;
}
}  // namespace

TEST(HeadingScale, WorkedViews) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double vx, vy, vz, tx, ty, tz;
    std::string line;
  } cases[] = {
      {"north", 100, 100, 50, 100, 300, 50, scale_line({{15, "350"}, {38, "00"}, {62, "10"}})},
      {"north, looking down: heights do not matter", 100, 100, 500, 100, 300, 5,
       scale_line({{15, "350"}, {38, "00"}, {62, "10"}})},
      {"east", 0, 0, 0, 7, 0, 0, scale_line({{15, "80"}, {38, "90"}, {62, "100"}})},
      {"south", 0, 0, 0, 0, -7, 0, scale_line({{15, "170"}, {38, "180"}, {62, "190"}})},
      {"west", 0, 0, 0, -7, 0, 0, scale_line({{15, "260"}, {38, "270"}, {62, "280"}})},
      {"north-east", 0, 0, 0, 5, 5, 0,
       scale_line({{2, "30"}, {26, "40"}, {51, "50"}, {75, "60"}})},
      {"eye on the target: blank", 5, 5, 5, 5, 5, 5, scale_line({})},
      {"straight above the target: blank", 5, 5, 50, 5, 5, 5, scale_line({})},
      {"an infinite eye position: blank", -inf, 0, 0, 0, 10, 0, scale_line({})},
      {"an infinite eye height leaves no right vector: blank", 0, 0, inf, 0, 10, 0, scale_line({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole output is compared, so a missing blank or an added line end fails too.
    EXPECT_EQ(printed_scale(c.vx, c.vy, c.vz, c.tx, c.ty, c.tz), c.line);
  }
}
