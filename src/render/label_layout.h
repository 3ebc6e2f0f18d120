// Label layout: where the labels of a drawing go, each in the sky above the
// point it marks at the end of a vertical leader, inside the frame and clear
// of every other label. Owns LabelRequest and PlacedLabel; the geometry only,
// in screen pixels. What a label says, where the sky begins and how a label
// is drawn are the caller's.
#pragma once
#include <string>
#include <vector>

struct LabelRequest {
  int x = 0, y = 0;  // screen pixel of the point to mark
  std::string text;  // drawn in cells of label_char_width x label_char_height
  long rank = 0;     // the higher is kept when two compete; ties: the earlier
};

struct LabelBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // screen pixels, inclusive
};

struct PlacedLabel {
  int x = 0, y = 0;            // the point marked
  int text_x = 0, text_y = 0;  // top-left corner of the text's first cell
  LabelBox box;                // the text's cells
  LabelBox stem;               // the mark and its leader: x +- the mark's radius, from the text's
                               // bottom row (where the leader meets it) down to the mark's
  std::string text;
};

constexpr int label_char_width = 8;    // pixels per character cell, as the picture's font
constexpr int label_char_height = 16;
constexpr int label_mark_radius = 2;   // the mark covers 5 x 5 pixels around the point
constexpr int label_min_leader = 6;    // rows of leader at least between the mark and the text
constexpr int label_sky_clearance = 3;  // rows at least between the text and the skyline under it
// Room kept clear between two texts, so that two never read as one: more
// than the blank cell between the words of one label across, and a few
// rows between two texts one above the other.
constexpr int label_gap_across = 2 * label_char_width;
constexpr int label_gap_down = 4;
constexpr int label_stem_gap = 2;  // pixels between a text and another label's leader or mark

// Places the labels from the highest rank down. Each text stands above its
// mark on a vertical leader that meets the text's bottom row: centred on the
// leader, running right from it or running left, whichever stands over the
// columns of the fewest marks still to be labelled (whose leaders could not
// pass beside it), and of those the one that can stand lowest (the shortest
// leader), the earlier on a tie. The text lies wholly inside the frame and
// above the sky line: `skyline_top[c]` is the topmost row of the drawing in
// column c (the frame's columns at least; a row above the frame counts as no
// sky), and the text keeps label_sky_clearance rows above it in each of its
// columns and the one beside each end. No text comes within the gaps of
// another or of another label's leader and mark, and no two leaders and
// marks touch. A label that cannot stand so (no sky above it in the frame,
// or every place taken by labels of higher rank), or has no text, is
// dropped.
std::vector<PlacedLabel> lay_out_labels(std::vector<LabelRequest> requests, const LabelBox& frame,
                                        const int* skyline_top);

inline bool boxes_overlap(const LabelBox& a, const LabelBox& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The box grown by `across` pixels either side and `down` rows above and below.
inline LabelBox grown(const LabelBox& b, int across, int down) {
  return {b.left - across, b.top - down, b.right + across, b.bottom + down};
}
