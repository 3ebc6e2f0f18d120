/*
 * Tests each label alone, then against the others, and returns at the first fault. Rows count
 * downwards, so "above" means a smaller y.
 */
#include "support/label_check.h"

#include <algorithm>

std::string label_fault(const std::vector<PlacedLabel>& placed, const LabelBox& frame, const int* top) {
  for (std::size_t a = 0; a < placed.size(); ++a) {
    const PlacedLabel& l = placed[a];
    const int width = label_char_width * static_cast<int>(l.text.size());
    // Edges are inclusive, hence the -1: if characters were 8 wide, three of them from x 10 would
    // cover 10 to 33.
    const LabelBox text{l.text_x, l.text_y, l.text_x + width - 1, l.text_y + label_char_height - 1};
    const std::string who = l.text + " at " + std::to_string(l.x) + "," + std::to_string(l.y) + ": ";
    if (text.left != l.box.left || text.top != l.box.top || text.right != l.box.right || text.bottom != l.box.bottom)
      return who + "box is not the text's";
    // The bottom needs no test here: the text must end above its mark, and the mark must lie
    // within the frame's bottom.
    if (text.left < frame.left || text.top < frame.top || text.right > frame.right) return who + "outside the frame";
    if (l.x - label_mark_radius < frame.left || l.x + label_mark_radius > frame.right ||
        l.y + label_mark_radius > frame.bottom)
      return who + "mark outside the frame";
    // The leader rises from the mark and meets the text's bottom row.
    if (l.stem.top != text.bottom || l.stem.bottom != l.y + label_mark_radius ||
        l.stem.left != l.x - label_mark_radius || l.stem.right != l.x + label_mark_radius)
      return who + "stem is not the leader";
    if (l.x < text.left || l.x > text.right) return who + "leader misses the text";
    // At least label_min_leader rows must lie strictly between the text's last row and the mark's
    // first.
    if (text.bottom > l.y - label_mark_radius - 1 - label_min_leader) return who + "not above its mark";
    // One column more on either side must be clear too, clamped so that top is read only at
    // columns within the frame.
    for (int c = std::max(text.left - 1, frame.left); c <= std::min(text.right + 1, frame.right); ++c)
      if (text.bottom + label_sky_clearance >= top[c])
        return who + "not in the sky at column " + std::to_string(c);
    // Visits both orders of a pair, since text lying on the other's leader is a one-sided test.
    for (std::size_t b = 0; b < placed.size(); ++b) {
      if (b == a) continue;
      const PlacedLabel& o = placed[b];
      if (boxes_overlap(grown(text, label_gap_across, label_gap_down), o.box)) return who + "reads with " + o.text;
      if (boxes_overlap(grown(text, label_stem_gap, label_stem_gap), o.stem)) return who + "on the leader of " + o.text;
      if (boxes_overlap(l.stem, o.stem)) return who + "leader touches that of " + o.text;
    }
  }
  return "";
}
