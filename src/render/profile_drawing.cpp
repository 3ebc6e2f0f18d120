// Profile drawing in numbered layers: 1. the frame, 2. the texts, 3. the
// axes and their ticks, 4. a dashed line where the trail was off the map,
// 5. the profile, 6. the steepest stretch.
#include "render/profile_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/drawing.h"
#include "trails/profile_text.h"

namespace {
constexpr double metres_per_foot = 0.3048;
constexpr double metres_per_mile = 1609.344;
constexpr int cell_width = 8, cell_height = 16;  // text cells, as on the screen

i16 pixel16(double v) { return trunc16(std::floor(v + 0.5)); }

void line(PlotDevice& plot, double x0, double y0, double x1, double y1) {
  plot_move(plot, pixel16(x0), pixel16(y0));
  plot_line(plot, pixel16(x1), pixel16(y1));
}

// Text with its first cell's top-left corner at (x, y). The label's mark,
// of no size, is put on `mark`, a pixel the drawing covers anyway.
void text(PlotDevice& plot, int x, int y, const std::string& words, int mark_x, int mark_y) {
  plot_label(plot, static_cast<i16>(mark_x), static_cast<i16>(mark_y), 0, static_cast<i16>(mark_y),
             static_cast<i16>(x), static_cast<i16>(y), words);
}

// "0", "0.5", "1.25": as many decimals as the step needs.
std::string tick_text(double value, double step) {
  int decimals = 0;
  while (decimals < 6 &&
         std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
    ++decimals;
  char out[64];
  if (std::fabs(value) < step / 2) return "0";
  std::snprintf(out, sizeof out, "%.*f", decimals, value);
  return out;
}

struct Mapping {
  const ProfileFrame& frame;
  const ProfileScale& scale;
  double x(double miles) const { return frame.left + miles / scale.miles * (frame.right - frame.left); }
  double y(double feet) const {
    return frame.bottom - (feet - scale.low_feet) / (scale.high_feet - scale.low_feet) * (frame.bottom - frame.top);
  }
  double x_m(double metres) const { return x(metres / metres_per_mile); }
  double y_m(double metres) const { return y(metres / metres_per_foot); }
};
}  // namespace

std::vector<std::string> text_rows(const std::vector<std::string>& lines, std::size_t columns) {
  std::vector<std::string> rows;
  for (std::string rest : lines) {
    if (!rest.empty() && rest.back() == '\n') rest.pop_back();
    std::string indent;
    while (indent.size() + rest.size() > columns && columns > indent.size() + 1) {
      // After a comma or a colon if one lets the row fit, else at a blank.
      const std::size_t room = columns - indent.size();
      std::size_t cut = 0, blank_cut = 0;
      for (std::size_t k = 1; k <= room && k < rest.size(); ++k) {
        if (rest[k] != ' ') continue;
        blank_cut = k;
        if (rest[k - 1] == ',' || rest[k - 1] == ':') cut = k;
      }
      if (cut == 0) cut = blank_cut > 0 ? blank_cut : room;
      rows.push_back(indent + rest.substr(0, cut));
      rest.erase(0, cut);
      while (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
      indent = "  ";
    }
    rows.push_back(indent + rest);
  }
  return rows;
}

double tick_step(double range, int most) {
  if (!(range > 0) || !std::isfinite(range)) return 1;
  const double least = range / most;
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= least * (1 - 1e-9)) return m * power;
  return 10 * power;
}

ProfileScale profile_scale(const TrailProfile& profile) {
  ProfileScale s;
  double low = profile.points.front().height_m, high = low;
  for (const ProfilePoint& p : profile.points) low = std::min(low, p.height_m), high = std::max(high, p.height_m);
  low /= metres_per_foot, high /= metres_per_foot;
  // A tenth of the height range above and below, at least 20 feet.
  const double margin = std::max(0.1 * (high - low), 20.0);
  s.low_feet = low - margin;
  s.high_feet = high + margin;
  // A trail of no length still gets an axis a tenth of a mile long.
  s.miles = std::max(profile.points.back().distance_m / metres_per_mile, 0.1);
  s.mile_step = tick_step(s.miles, 8);
  s.foot_step = tick_step(s.high_feet - s.low_feet, 8);
  return s;
}

void draw_profile(PlotDevice& plot, const TrailProfile& profile, const ProfileFigures& figures,
                  const std::vector<std::string>& lines) {
  // 1. The frame, as every drawing begins it.
  begin_frame(plot);
  const ProfileFrame frame;
  const ProfileScale scale = profile_scale(profile);
  const Mapping at{frame, scale};
  std::vector<int> mile_ticks, foot_ticks;  // pixel columns and rows of the ticks
  std::vector<std::string> mile_labels, foot_labels;
  for (int k = 0; k * scale.mile_step <= scale.miles * (1 + 1e-9); ++k) {
    mile_ticks.push_back(pixel16(at.x(k * scale.mile_step)));
    mile_labels.push_back(tick_text(k * scale.mile_step, scale.mile_step));
  }
  for (double feet = std::ceil(scale.low_feet / scale.foot_step) * scale.foot_step; feet <= scale.high_feet;
       feet += scale.foot_step) {
    foot_ticks.push_back(pixel16(at.y(feet)));
    foot_labels.push_back(grouped(feet));
  }

  // 2. The texts: the lines that sum up the walk, one text row each from the
  // top, and the tick labels below and left of the axes. Their marks lie on
  // the axes and ticks, which are drawn over them.
  const std::vector<std::string> rows = text_rows(lines, static_cast<std::size_t>(profile_text_columns));
  for (std::size_t k = 0; k < rows.size() && k < static_cast<std::size_t>(profile_text_rows); ++k)
    text(plot, cell_width, static_cast<int>(k) * cell_height, rows[k], frame.left, frame.top);
  for (std::size_t k = 0; k < mile_ticks.size(); ++k) {
    const int x = mile_ticks[k], width = static_cast<int>(mile_labels[k].size()) * cell_width;
    text(plot, x - width / 2, frame.bottom + 8, mile_labels[k], x, frame.bottom);
  }
  text(plot, frame.right + cell_width, frame.bottom + 8, "mi", frame.left, frame.bottom);
  for (std::size_t k = 0; k < foot_ticks.size(); ++k) {
    const int y = foot_ticks[k], width = static_cast<int>(foot_labels[k].size()) * cell_width;
    text(plot, frame.left - 8 - width, y - cell_height / 2, foot_labels[k], frame.left, y);
  }
  text(plot, frame.left - 3 * cell_width, frame.top - cell_height - 4, "ft", frame.left, frame.top);

  // 3. The axes and their ticks, outward.
  plot_colour(plot, profile_axis_colour);
  line(plot, frame.left, frame.top, frame.left, frame.bottom);
  line(plot, frame.left, frame.bottom, frame.right, frame.bottom);
  for (const int x : mile_ticks) line(plot, x, frame.bottom, x, frame.bottom + 4);
  for (const int y : foot_ticks) line(plot, frame.left - 4, y, frame.left, y);

  // 4. Where the trail was off the map: a dashed line across the height axis.
  for (const ProfilePoint& p : profile.points) {
    if (!p.after_gap) continue;
    const double x = at.x_m(p.distance_m);
    for (int y = frame.top; y < frame.bottom; y += 8) line(plot, x, y, x, std::min(y + 4, frame.bottom));
  }

  // 5. The profile in the trail's colour; a gap is not joined, and a piece
  // of one point shows as a dot.
  plot_colour(plot, profile.colour);
  for (std::size_t k = 0; k < profile.points.size(); ++k) {
    const ProfilePoint& b = profile.points[k];
    const bool starts_piece = k == 0 || b.after_gap;
    if (!starts_piece) {
      const ProfilePoint& a = profile.points[k - 1];
      line(plot, at.x_m(a.distance_m), at.y_m(a.height_m), at.x_m(b.distance_m), at.y_m(b.height_m));
    } else if (k + 1 == profile.points.size() || profile.points[k + 1].after_gap) {
      const double x = at.x_m(b.distance_m), y = at.y_m(b.height_m);
      line(plot, x - 1, y, x + 1, y);
    }
  }

  // 6. The steepest stretch: its two ends stood on the distance axis, their
  // heights joined.
  if (figures.steepest_over_m > 0) {
    plot_colour(plot,
                profile.colour == profile_steepest_colour ? profile_steepest_colour_on_red : profile_steepest_colour);
    const double x0 = at.x_m(figures.steepest_from_m);
    const double x1 = at.x_m(figures.steepest_from_m + figures.steepest_over_m);
    const double y0 = at.y_m(figures.steepest_heights_m[0]), y1 = at.y_m(figures.steepest_heights_m[1]);
    line(plot, x0, frame.bottom, x0, y0);
    line(plot, x0, y0, x1, y1);
    line(plot, x1, y1, x1, frame.bottom);
  }
  end_frame(plot);
}
