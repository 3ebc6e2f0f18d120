// Label layout: a greedy placement by rank. For each label and each of the
// three ways a text can meet its leader, the lowest place in the sky that no
// label already placed is in the way of; of the three, the one that leaves
// the most labels still to come a way up, then the lowest.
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
// its leader down to the request's mark clear every placed label, or a row above the
// frame when there is none. Raising the text only lengthens the leader, so
// once the leader runs into a label no higher place can be free.
int lowest_free_bottom(const std::vector<PlacedLabel>& placed, const LabelRequest& mark, int text_x, int width,
                       int bottom, const LabelBox& frame) {
  const int none = frame.top - 1;
  for (;;) {
    if (bottom - label_char_height + 1 < frame.top) return none;
    const LabelBox text = text_box(text_x, width, bottom);
    const LabelBox stem = stem_box(mark.x, mark.y, bottom);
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

// The marks still to be labelled, counted by column (a Fenwick tree), so
// that a text can ask how many of their leaders it would stand across
// without a walk through all of them.
class PendingMarks {
 public:
  PendingMarks(int left, int right)
      : left_(left), tree_(static_cast<std::size_t>(std::max(right - left + 2, 1)), 0) {}
  // A mark in column x (inside the frame) more or less.
  void add(int x, int by) {
    for (std::size_t k = static_cast<std::size_t>(x - left_ + 1); k < tree_.size(); k += lowest_bit(k)) {
      tree_[k] += by;
    }
  }
  // Marks in columns a..b, both clamped to the frame.
  int between(int a, int b) const {
    a = std::max(a, left_);
    b = std::min(b, left_ + static_cast<int>(tree_.size()) - 2);
    return a > b ? 0 : up_to(b) - up_to(a - 1);
  }

 private:
  static std::size_t lowest_bit(std::size_t k) { return k & (~k + 1); }
  int up_to(int x) const {
    int sum = 0;
    for (std::size_t k = static_cast<std::size_t>(x - left_ + 1); k > 0; k -= lowest_bit(k)) sum += tree_[k];
    return sum;
  }
  int left_;               // the frame's first column
  std::vector<int> tree_;  // [1 + column - left]: the Fenwick sums; [0] unused
};

// Whether a request can be placed at all: its mark inside the frame and a
// text that fits across it.
bool can_stand(const LabelRequest& r, const LabelBox& frame) {
  const int m = label_mark_radius;
  if (r.x - m < frame.left || r.x + m > frame.right || r.y - m < frame.top || r.y + m > frame.bottom) return false;
  const std::size_t frame_cells = static_cast<std::size_t>(frame.right - frame.left + 1) / label_char_width;
  return !r.text.empty() && r.text.size() <= frame_cells;
}
}  // namespace

std::vector<PlacedLabel> lay_out_labels(std::vector<LabelRequest> requests, const LabelBox& frame,
                                        const int* skyline_top) {
  std::stable_sort(requests.begin(), requests.end(),
                   [](const LabelRequest& a, const LabelRequest& b) { return a.rank > b.rank; });
  std::vector<PlacedLabel> placed;
  const int r = label_mark_radius;
  // 1. Only a mark inside the frame with a text that can fit across it can
  // be labelled; those wait their turn.
  std::vector<bool> standing(requests.size());
  PendingMarks pending(frame.left, frame.right);
  for (std::size_t k = 0; k < requests.size(); ++k) {
    standing[k] = can_stand(requests[k], frame);
    if (standing[k]) pending.add(requests[k].x, 1);
  }
  for (std::size_t k = 0; k < requests.size(); ++k) {
    if (!standing[k]) continue;
    LabelRequest& request = requests[k];
    const int x = request.x, y = request.y;
    pending.add(x, -1);
    const int width = label_char_width * static_cast<int>(request.text.size());
    // 2. Centred on the leader, running right from it, running left: the
    // leader under the middle of the first or the last cell.
    const int half_cell = label_char_width / 2;
    const int ways[3] = {x - width / 2, x - half_cell, x - width + half_cell};
    int best_bottom = frame.top - 1, best_x = 0;
    int best_blocked = 0;
    for (const int text_x : ways) {
      if (text_x < frame.left || text_x + width - 1 > frame.right) continue;
      // 3. Low as the leader's least length and the sky allow.
      int bottom = y - r - label_min_leader - 1;
      for (int c = std::max(text_x - 1, frame.left); c <= std::min(text_x + width, frame.right); ++c) {
        bottom = std::min(bottom, skyline_top[c] - label_sky_clearance - 1);
      }
      // 4. Up past the labels already placed.
      bottom = lowest_free_bottom(placed, request, text_x, width, bottom, frame);
      if (bottom < frame.top) continue;
      // 5. The way that stands over the columns of the fewest marks still
      // to be labelled (whose leaders could not pass it) wins, then the
      // lowest, then the earlier of two.
      const LabelBox text = text_box(text_x, width, bottom);
      const int blocked = pending.between(text.left - label_stem_gap - r, text.right + label_stem_gap + r);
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
