// Label layout: the four places tried in turn, the frame, the rank that
// decides who stays, and a crowd of labels that must end up apart.
#include "render/label_layout.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// "text@x,y" of each placed label, in placing order.
std::string describe(const std::vector<PlacedLabel>& labels) {
  std::string out;
  for (const PlacedLabel& l : labels) {
    if (!out.empty()) out += " ";
    out += l.text + "@" + std::to_string(l.text_x) + "," + std::to_string(l.text_y);
  }
  return out;
}
}  // namespace

TEST(LayOutLabels, PlacesAroundTheMark) {
  struct Case {
    const char* name;
    int frame_width;
    std::vector<LabelRequest> requests;
    const char* placed;
  } cases[] = {
      {"to the right by default", 640, {{100, 100, "ab", 1}}, "ab@104,92"},
      {"to the left at the right edge", 640, {{630, 100, "ab", 1}}, "ab@610,92"},
      {"above when neither side has room", 30, {{15, 100, "ab", 1}}, "ab@7,80"},
      {"below at the top edge", 640, {{100, 4, "ab", 1}}, "ab@92,8"},
      {"the mark itself must fit", 640, {{1, 100, "ab", 1}}, ""},
      {"a crowded label tries every place and goes below", 640, {{300, 200, "ab", 2}, {300, 215, "cd", 1}},
       "ab@304,192 cd@292,219"},
      {"the higher rank is placed first and keeps its place", 640, {{100, 100, "low", 1}, {110, 100, "high", 5}},
       "high@114,92 low@72,92"},
      {"of two at one point the lower is dropped", 640, {{300, 200, "low", 1}, {300, 200, "high", 5}},
       "high@304,192"},
      {"equal ranks keep their order", 640, {{300, 200, "first", 1}, {300, 200, "second", 1}}, "first@304,192"},
      {"an empty text is a mark alone", 640, {{50, 50, "", 1}}, "@54,42"},
      {"side by side with four pixels between", 640, {{100, 100, "ab", 2}, {126, 100, "cd", 1}},
       "ab@104,92 cd@130,92"},
      {"closer than that, the lower goes", 640, {{100, 100, "ab", 2}, {124, 100, "cd", 1}}, "ab@104,92"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(lay_out_labels(c.requests, {0, 0, c.frame_width - 1, 479})), c.placed);
  }
}

TEST(LayOutLabels, ACrowdEndsUpInsideAndApart) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> x(-20, 660), y(-20, 500), length(0, 12), rank(0, 50);
  std::vector<LabelRequest> requests;
  for (int k = 0; k < 400; ++k) requests.push_back({x(random), y(random), std::string(length(random), 'x'), rank(random)});
  const std::vector<PlacedLabel> placed = lay_out_labels(requests, {0, 16, 639, 479});
  ASSERT_GT(placed.size(), 40u);
  ASSERT_LT(placed.size(), 300u);
  for (std::size_t a = 0; a < placed.size(); ++a) {
    const PlacedLabel& l = placed[a];
    SCOPED_TRACE(l.text + " at " + std::to_string(l.x) + "," + std::to_string(l.y));
    EXPECT_GE(l.box.left, 0);
    EXPECT_GE(l.box.top, 16);
    EXPECT_LT(l.box.right, 640);
    EXPECT_LT(l.box.bottom, 480);
    // The box holds the mark and the text.
    EXPECT_LE(l.box.left, l.x - label_mark_radius);
    EXPECT_GE(l.box.right, l.x + label_mark_radius);
    EXPECT_LE(l.box.left, l.text_x);
    EXPECT_GE(l.box.right, l.text_x + label_char_width * static_cast<int>(l.text.size()) - 1);
    EXPECT_LE(l.box.top, l.text_y);
    EXPECT_GE(l.box.bottom, l.text_y + label_char_height - 1);
    for (std::size_t b = a + 1; b < placed.size(); ++b) EXPECT_FALSE(boxes_overlap(l.box, placed[b].box)) << b;
  }
}
