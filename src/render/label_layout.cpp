// Label layout: a greedy placement by rank over four places around each mark.
#include "render/label_layout.h"

#include <algorithm>

namespace {
// Room kept clear around a label, so two never read as one: pixels across
// and along a text row.
constexpr int gap_across = 4, gap_down = 1;

LabelBox cover(int x, int y, int text_x, int text_y, int text_width) {
  const int r = label_mark_radius;
  return {std::min(x - r, text_x), std::min(y - r, text_y), std::max(x + r, text_x + text_width - 1),
          std::max(y + r, text_y + label_char_height - 1)};
}
}  // namespace

std::vector<PlacedLabel> lay_out_labels(std::vector<LabelRequest> requests, const LabelBox& frame) {
  std::stable_sort(requests.begin(), requests.end(),
                   [](const LabelRequest& a, const LabelRequest& b) { return a.rank > b.rank; });
  std::vector<PlacedLabel> placed;
  for (LabelRequest& request : requests) {
    const int x = request.x, y = request.y;
    const int width = label_char_width * static_cast<int>(request.text.size());
    const int gap = label_mark_radius + 2;
    // Right, left, above, below; the text centred on the mark across.
    const int places[4][2] = {{x + gap, y - label_char_height / 2},
                              {x - gap - width, y - label_char_height / 2},
                              {x - width / 2, y - gap - label_char_height},
                              {x - width / 2, y + gap}};
    for (const auto& place : places) {
      const LabelBox box = cover(x, y, place[0], place[1], width);
      if (box.left < frame.left || box.top < frame.top || box.right > frame.right || box.bottom > frame.bottom) continue;
      const LabelBox room{box.left - gap_across, box.top - gap_down, box.right + gap_across, box.bottom + gap_down};
      const bool free =
          std::none_of(placed.begin(), placed.end(), [&](const PlacedLabel& p) { return boxes_overlap(p.box, room); });
      if (!free) continue;
      placed.push_back({x, y, place[0], place[1], box, std::move(request.text)});
      break;
    }
  }
  return placed;
}
