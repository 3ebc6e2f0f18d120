// Label layout: a greedy placement by rank. For each label and each of the
// three ways a text can meet its leader, the lowest place in the sky that no
// label already placed is in the way of; of the three, the one that leaves
// the most labels still to come a way up, and the lowest.
#include "render/label_layout.h"

#include <algorithm>

namespace {
// A text's rows for a given bottom row.
LabelBox text_box(int text_x, int width, int bottom) {
  return {text_x, bottom - label_char_height + 1, text_x + width - 1, bottom};
}

LabelBox stem_box(int x, int y, int bottom) {
  return {x - label_mark_radius, bottom, x + label_mark_radius, y + label_mark_radius};
}

// The lowest bottom row at or above `bottom` at which a text at text_x and
// its leader down to (x, y) clear every placed label, or a row above the
// frame when there is none. Raising the text only lengthens the leader, so
// once the leader runs into a label no higher place can be free.
int lowest_free_bottom(const std::vector<PlacedLabel>& placed, int x, int y, int text_x, int width, int bottom,
                       const LabelBox& frame) {
  const int none = frame.top - 1;
  for (;;) {
    if (bottom - label_char_height + 1 < frame.top) return none;
    const LabelBox text = text_box(text_x, width, bottom);
    const LabelBox stem = stem_box(x, y, bottom);
    int raised = bottom;
    for (const PlacedLabel& p : placed) {
      const LabelBox their_text = grown(p.box, label_gap_across, label_gap_down);
      const LabelBox their_stem = grown(p.stem, label_stem_gap, label_stem_gap);
      if (boxes_overlap(stem, grown(p.box, label_stem_gap, label_stem_gap)) || boxes_overlap(stem, p.stem)) {
        return none;
      }
      // Above whatever the text runs into.
      if (boxes_overlap(text, their_text)) raised = std::min(raised, their_text.top - 1);
      if (boxes_overlap(text, their_stem)) raised = std::min(raised, their_stem.top - 1);
    }
    if (raised == bottom) return bottom;
    bottom = raised;
  }
}

// Whether a text would stand across the leader of a label still to be
// placed: over its mark and close enough beside it that its leader, rising
// from the mark, could not pass.
bool stands_across(const LabelBox& text, const LabelRequest& later) {
  const int r = label_mark_radius;
  return text.left - label_stem_gap <= later.x + r && later.x - r <= text.right + label_stem_gap &&
         text.top <= later.y + r;
}
}  // namespace

std::vector<PlacedLabel> lay_out_labels(std::vector<LabelRequest> requests, const LabelBox& frame,
                                        const int* skyline_top) {
  std::stable_sort(requests.begin(), requests.end(),
                   [](const LabelRequest& a, const LabelRequest& b) { return a.rank > b.rank; });
  std::vector<PlacedLabel> placed;
  const int r = label_mark_radius;
  for (auto at = requests.begin(); at != requests.end(); ++at) {
    LabelRequest& request = *at;
    const int x = request.x, y = request.y;
    // 1. The mark inside the frame, and a text that can fit across it.
    if (x - r < frame.left || x + r > frame.right || y - r < frame.top || y + r > frame.bottom) continue;
    const std::size_t frame_cells = static_cast<std::size_t>(frame.right - frame.left + 1) / label_char_width;
    if (request.text.empty() || request.text.size() > frame_cells) continue;
    const int width = label_char_width * static_cast<int>(request.text.size());
    // 2. Centred on the leader, running right from it, running left: the
    // leader under the middle of the first or the last cell.
    const int half_cell = label_char_width / 2;
    const int ways[3] = {x - width / 2, x - half_cell, x - width + half_cell};
    int best_bottom = frame.top - 1, best_x = 0;
    long best_blocked = 0;
    for (const int text_x : ways) {
      if (text_x < frame.left || text_x + width - 1 > frame.right) continue;
      // 3. Low as the leader's least length and the sky allow.
      int bottom = y - r - label_min_leader - 1;
      for (int c = std::max(text_x - 1, frame.left); c <= std::min(text_x + width, frame.right); ++c) {
        bottom = std::min(bottom, skyline_top[c] - label_sky_clearance - 1);
      }
      // 4. Up past the labels already placed.
      bottom = lowest_free_bottom(placed, x, y, text_x, width, bottom, frame);
      if (bottom < frame.top) continue;
      // 5. The way that stands across the fewest leaders of the labels
      // still to come wins, then the lowest, then the earlier of two.
      const LabelBox text = text_box(text_x, width, bottom);
      const long blocked =
          std::count_if(at + 1, requests.end(), [&](const LabelRequest& later) { return stands_across(text, later); });
      if (best_bottom < frame.top || blocked < best_blocked || (blocked == best_blocked && bottom > best_bottom)) {
        best_bottom = bottom, best_x = text_x, best_blocked = blocked;
      }
    }
    if (best_bottom < frame.top) continue;
    const int text_y = best_bottom - label_char_height + 1;
    placed.push_back({x, y, best_x, text_y, text_box(best_x, width, best_bottom), stem_box(x, y, best_bottom),
                      std::move(request.text)});
  }
  return placed;
}
