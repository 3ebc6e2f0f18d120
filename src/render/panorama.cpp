// The panorama, in numbered layers: 1. the frame and the elevation scale,
// 2. the compass, 3. the skyline, 4. the field of view, 5. the sun's path,
// 6. the labels on their leaders.
#include "render/panorama.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "output/display.h"
#include "render/drawing.h"
#include "render/label_layout.h"

namespace {
constexpr int frame_colour = 8, skyline_colour = 10, view_colour = 12, sun_colour = 14, leader_colour = 7;
constexpr int row_height = label_char_height + 2;

i16 pixel(double v) { return trunc16(std::floor(v + 0.5)); }

void line(PlotDevice& plot, double x0, double y0, double x1, double y1) {
  plot_move(plot, pixel(x0), pixel(y0));
  plot_line(plot, pixel(x1), pixel(y1));
}

void text_at(PlotDevice& plot, int x, int y, const std::string& text) {
  plot_label(plot, static_cast<i16>(x), static_cast<i16>(y), 0, static_cast<i16>(y), static_cast<i16>(x),
             static_cast<i16>(y), text);
}

double wrapped(double azimuth) {
  const double a = std::fmod(azimuth, 360.0);
  return a < 0 ? a + 360 : a;
}

LabelBox widened(const LabelBox& b) { return {b.left - 4, b.top - 1, b.right + 4, b.bottom + 1}; }
}  // namespace

void panorama_range(const PanoramaScene& scene, double& lowest, double& highest) {
  lowest = 0, highest = 0;
  if (!scene.skyline.empty()) {
    const auto [low, high] = std::minmax_element(scene.skyline.begin(), scene.skyline.end());
    lowest = *low, highest = *high;
  }
  const double margin = std::max((highest - lowest) * 0.05, 0.5);
  lowest -= margin, highest += margin;
}

double panorama_x(double azimuth) { return wrapped(azimuth) * (picture_width - 1) / 360.0; }

double panorama_y(double elevation, double lowest, double highest) {
  return panorama_bottom - (elevation - lowest) / (highest - lowest) * (panorama_bottom - panorama_top);
}

std::vector<PanoramaPlacedLabel> place_panorama_labels(const std::vector<PanoramaLabel>& labels, double lowest,
                                                       double highest) {
  std::vector<const PanoramaLabel*> order;
  for (const PanoramaLabel& l : labels) order.push_back(&l);
  std::stable_sort(order.begin(), order.end(), [](const PanoramaLabel* a, const PanoramaLabel* b) { return a->rank > b->rank; });
  // A leader runs down its column from under its text to the summit, below
  // every row: it crosses any text lower than its own in that column.
  struct Leader {
    int x, top;
  };
  const auto crosses = [](const Leader& d, const LabelBox& b) {
    return d.x >= b.left - 2 && d.x <= b.right + 2 && d.top <= b.bottom;
  };
  std::vector<LabelBox> boxes;
  std::vector<Leader> leaders;
  std::vector<PanoramaPlacedLabel> placed;
  for (const PanoramaLabel* l : order) {
    const int x = pixel(panorama_x(l->azimuth)), y = pixel(panorama_y(l->elevation, lowest, highest));
    if (y < panorama_top || y > panorama_bottom) continue;
    const int width = label_char_width * static_cast<int>(l->text.size());
    if (width > picture_width) continue;
    // The top row first, so that a later label can stand below an earlier
    // one beside its leader; in each row the text to the right of its
    // leader, else to the left: crowded summits go down in steps.
    bool done = false;
    for (int row = 0; row < panorama_label_rows && !done; ++row) {
      const int text_y = 2 + row * row_height;
      for (const int text_x : {x, x - width + 1}) {
        if (text_x < 0 || text_x + width > picture_width) continue;
        const LabelBox box{text_x, text_y, text_x + width - 1, text_y + label_char_height - 1};
        const Leader leader{x, box.bottom + 1};
        const LabelBox room = widened(box);
        const bool free =
            std::none_of(boxes.begin(), boxes.end(), [&](const LabelBox& b) { return boxes_overlap(b, room); }) &&
            std::none_of(leaders.begin(), leaders.end(), [&](const Leader& d) { return crosses(d, box); }) &&
            std::none_of(boxes.begin(), boxes.end(), [&](const LabelBox& b) { return crosses(leader, b); });
        if (!free) continue;
        boxes.push_back(box);
        leaders.push_back(leader);
        placed.push_back({x, y, text_x, text_y, l->text});
        done = true;
        break;
      }
    }
  }
  return placed;
}

void draw_panorama(PlotDevice& plot, const PanoramaScene& scene) {
  begin_frame(plot);
  double lowest, highest;
  panorama_range(scene, lowest, highest);
  // 1. The frame, and the scale of the stretched elevation.
  plot_colour(plot, frame_colour);
  line(plot, 0, panorama_top, picture_width - 1, panorama_top);
  line(plot, 0, panorama_bottom, picture_width - 1, panorama_bottom);
  if (lowest < 0 && highest > 0) line(plot, 0, panorama_y(0, lowest, highest), picture_width - 1, panorama_y(0, lowest, highest));
  char scale[80];
  std::snprintf(scale, sizeof scale, "elevation %.1f to %.1f deg, azimuth from true north", lowest, highest);
  text_at(plot, 0, panorama_bottom + 22, scale);
  // 2. The compass, a tick every 45 degrees.
  const char* const points[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (int k = 0; k <= 8; ++k) {
    const double x = panorama_x(45.0 * k) + (k == 8 ? picture_width - 1 : 0);
    line(plot, x, panorama_bottom, x, panorama_bottom + 4);
    if (k < 8) {
      const std::string name = points[k];
      const int width = label_char_width * static_cast<int>(name.size());
      text_at(plot, std::clamp(static_cast<int>(x) - width / 2, 0, picture_width - width), panorama_bottom + 5, name);
    }
  }
  // 3. The skyline, once round.
  plot_colour(plot, skyline_colour);
  const std::size_t n = scene.skyline.size();
  for (std::size_t k = 0; k + 1 <= n; ++k) {
    const double a0 = 360.0 * static_cast<double>(k) / static_cast<double>(n);
    const double a1 = 360.0 * static_cast<double>(k + 1) / static_cast<double>(n);
    const double x1 = k + 1 == n ? picture_width - 1 : panorama_x(a1);
    line(plot, panorama_x(a0), panorama_y(scene.skyline[k], lowest, highest), x1,
         panorama_y(scene.skyline[(k + 1) % n], lowest, highest));
  }
  // 4. The edges of the current drawing's field of view.
  if (scene.field_of_view) {
    plot_colour(plot, view_colour);
    for (const double a : {scene.view_left, scene.view_right}) {
      line(plot, panorama_x(a), panorama_top, panorama_x(a), panorama_bottom);
    }
  }
  // 5. The sun, where its path crosses the drawn span.
  plot_colour(plot, sun_colour);
  for (std::size_t k = 1; k < scene.sun_azimuth.size(); ++k) {
    const double a0 = scene.sun_azimuth[k - 1], a1 = scene.sun_azimuth[k];
    const double e0 = scene.sun_altitude[k - 1], e1 = scene.sun_altitude[k];
    if (std::fabs(wrapped(a1) - wrapped(a0)) > 180) continue;  // across north: the frame's two ends
    if (std::min(e0, e1) < lowest || std::max(e0, e1) > highest) continue;
    line(plot, panorama_x(a0), panorama_y(e0, lowest, highest), panorama_x(a1), panorama_y(e1, lowest, highest));
  }
  // 6. The labels, each on its leader.
  for (const PanoramaPlacedLabel& l : place_panorama_labels(scene.labels, lowest, highest)) {
    plot_colour(plot, leader_colour);
    line(plot, l.x, l.text_y + label_char_height, l.x, l.y);
    plot_label(plot, static_cast<i16>(l.x), static_cast<i16>(l.y), label_mark_radius,
               static_cast<i16>(l.y - label_mark_radius), static_cast<i16>(l.text_x), static_cast<i16>(l.text_y),
               l.text);
  }
  end_frame(plot);
}
