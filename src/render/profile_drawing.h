// The drawing of a trail's height profile: distance in miles along x, height
// in feet up, each axis with labelled ticks, the profile in the trail's
// colour with its gaps left open, the steepest stretch marked, and the lines
// that sum up the walk across the top. A drawing like the others: on the
// picture or, for "ps", on the page, only through the plot device.
#pragma once
#include <string>
#include <vector>

#include "output/plot_device.h"
#include "trails/trail_profile.h"

// Characters of a text row that fit on the frame, a cell's margin left.
constexpr int profile_text_columns = 78;
// Text rows above the profile: the three lines, the first of them long
// enough with a trail's name to take three rows.
constexpr int profile_text_rows = 5;

// Where the profile lies on the frame, in pixels (y down).
struct ProfileFrame {
  int left = 80, right = 616;                           // the distance axis
  int top = 16 * profile_text_rows + 24, bottom = 424;  // the height axis, below the text rows and the "ft"
};

// The lines (newlines at their ends dropped) as rows of at most `columns`
// characters: a longer line is broken after its last comma or colon that
// lets the row fit (at its last such blank when it has none, anywhere when
// it has no blank either), and goes on indented by two blanks.
std::vector<std::string> text_rows(const std::vector<std::string>& lines, std::size_t columns);

// The axes' ranges: distance in miles from 0, height in feet with a margin
// above and below the trail's, and the tick steps of both.
struct ProfileScale {
  double miles = 0;  // right end of the distance axis
  double low_feet = 0, high_feet = 0;
  double mile_step = 0, foot_step = 0;
};
ProfileScale profile_scale(const TrailProfile& profile);

// A round step (1, 2 or 5 times a power of ten) that cuts `range` into at
// most `most` parts.
double tick_step(double range, int most);

// Colours of what is not the trail.
constexpr int profile_axis_colour = 7;             // light grey: axes, ticks, gaps
constexpr int profile_steepest_colour = 12;        // light red: the steepest stretch
constexpr int profile_steepest_colour_on_red = 9;  // light blue, for a trail that is itself light red

// Draws the profile with its figures and, above it, the lines as rows (at
// most profile_text_rows of them).
void draw_profile(PlotDevice& plot, const TrailProfile& profile, const ProfileFigures& figures,
                  const std::vector<std::string>& lines);
