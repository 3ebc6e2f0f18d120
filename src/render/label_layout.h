// Label layout: where the labels of a drawing go so that each lies wholly
// inside the frame and none lies on another. Owns LabelRequest and
// PlacedLabel; the geometry only, in screen pixels. What a label says and
// how it is drawn on the screen or the page are the caller's.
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
  LabelBox box;                // what the mark and the text cover together
  std::string text;
};

constexpr int label_char_width = 8;    // pixels per character cell, as the picture's font
constexpr int label_char_height = 16;
constexpr int label_mark_radius = 2;   // the mark covers 5 x 5 pixels around the point

// Places the labels from the highest rank down. Each goes to the right of
// its mark, else to the left, else above, else below, at the first of these
// that keeps mark and text inside the frame and off every label already
// placed, with a few pixels between them; a label that fits nowhere is
// dropped.
std::vector<PlacedLabel> lay_out_labels(std::vector<LabelRequest> requests, const LabelBox& frame);

inline bool boxes_overlap(const LabelBox& a, const LabelBox& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
