// Label layout: the text in the sky above its mark on a leader, the three
// ways it meets the leader, the frame, the rank that decides who stays, and
// a crowd under a rough skyline that must end up apart and in the sky.
#include "render/label_layout.h"

#include <gtest/gtest.h>

#include <random>

#include "support/label_check.h"

namespace {
// Both edges are inclusive, so the frame is 640 columns wide and its first usable row is 16. A
// text of 81 characters at 8 pixels each needs 648 columns and can never fit.
constexpr LabelBox frame{0, 16, 639, 479};

struct Span {
  int left, right, row;  // the skyline's top row over columns left..right
};

std::vector<int> skyline(const std::vector<Span>& spans) {
  // One entry for each screen column. Row 480 lies below the frame's last row, so a column without
  // a span is sky all the way down.
  std::vector<int> top(640, 480);
  for (const Span& s : spans)
    for (int x = s.left; x <= s.right; ++x) top[static_cast<std::size_t>(x)] = s.row;
  return top;
}

// "text@x,y" of each placed label's text, in placing order.
std::string describe(const std::vector<PlacedLabel>& labels) {
  // The placing order is kept rather than sorted, so the expected strings also check that higher
  // ranks go first.
  std::string out;
  for (const PlacedLabel& l : labels) {
    if (!out.empty()) out += " ";
    out += l.text + "@" + std::to_string(l.text_x) + "," + std::to_string(l.text_y);
  }
  return out;
}

}  // namespace

// Characters are 8 by 16 pixels and the shortest leader puts the text's top 24 rows above the
// mark: "ab" at (100, 200) is centred at 100 - 8 = 92, with its top at 176. Over a skyline three
// rows stay clear: with the top at row 150 the text starts at 131 and ends at 146. Where centring
// fails, the text runs right from 4 columns before the mark, or left to 3 columns after it, so
// "abcd" at 635 covers 607 to 638.
TEST(LayOutLabels, StandsInTheSkyOnALeader) {
  const std::string wide(81, 'w');
  struct Case {
    const char* name;
    std::vector<Span> sky;
    std::vector<LabelRequest> requests;
    const char* placed;
  } cases[] = {
      {"centred on the shortest leader under an empty sky", {}, {{100, 200, "ab", 1}}, "ab@92,176"},
      {"above the skyline under it", {{0, 639, 150}}, {{100, 200, "ab", 1}}, "ab@92,131"},
      {"a summit below farther terrain: the leader rises past it", {{100, 100, 120}}, {{100, 200, "ab", 1}},
       "ab@92,101"},
      {"a peak beside the centred text's end: it runs right, lower", {{91, 91, 100}}, {{100, 200, "ab", 1}},
       "ab@96,176"},
      {"just room under the frame's top", {{0, 639, 35}}, {{100, 200, "ab", 1}}, "ab@92,16"},
      {"a row less: no room in the sky, dropped", {{0, 639, 34}}, {{100, 200, "ab", 1}}, ""},
      {"terrain above the picture: dropped", {{0, 639, -1}}, {{100, 200, "ab", 1}}, ""},
      {"a mark near the top: no room for the leader, dropped", {}, {{100, 39, "ab", 1}}, ""},
      {"at the right edge it runs left", {}, {{635, 200, "abcd", 1}}, "abcd@607,176"},
      {"at the left edge it runs right", {}, {{5, 200, "abcd", 1}}, "abcd@1,176"},
      {"the mark must be inside the frame", {}, {{1, 200, "ab", 1}, {100, 478, "cd", 1}}, ""},
      {"no text, or wider than the frame: dropped", {}, {{100, 200, "", 1}, {320, 200, wide, 1}}, ""},
      {"two cells apart, two share a row", {}, {{100, 200, "ab", 2}, {132, 200, "cd", 1}}, "ab@92,176 cd@124,176"},
      {"a cell closer, the second runs right to keep them apart", {}, {{100, 200, "ab", 2}, {128, 200, "cd", 1}},
       "ab@92,176 cd@124,176"},
      {"closer still, the second stands above the first", {}, {{100, 200, "ab", 2}, {120, 200, "cd", 1}},
       "ab@92,176 cd@112,156"},
      {"texts that would run on as one are kept apart", {},
       {{200, 200, "1480 ft 2.8 mi", 2}, {320, 200, "1198 ft 4.0 mi", 1}},
       "1480 ft 2.8 mi@144,176 1198 ft 4.0 mi@316,176"},
      {"the first runs left so that the next leader passes beside it", {},
       {{100, 200, "abcd", 2}, {110, 200, "efgh", 1}}, "abcd@72,176 efgh@94,156"},
      {"a lower summit's label stands below the higher one's", {},
       {{100, 100, "abcdefgh", 2}, {100, 300, "ij", 1}}, "abcdefgh@68,76 ij@92,276"},
      {"a leader that would cross a higher rank's text: dropped", {},
       {{100, 100, "abcdefgh", 2}, {100, 110, "ij", 1}}, "abcdefgh@68,76"},
      {"the higher rank is placed first", {}, {{100, 200, "low", 1}, {100, 200, "high", 5}}, "high@84,176"},
      {"equal ranks keep their order", {}, {{100, 200, "first", 1}, {100, 200, "second", 1}}, "first@80,176"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> top = skyline(c.sky);
    const std::vector<PlacedLabel> placed = lay_out_labels(c.requests, frame, top.data());
    EXPECT_EQ(describe(placed), c.placed);
    // The layout is also checked against the general rules, so a wrong expected string cannot hide
    // a label that breaks them.
    EXPECT_EQ(label_fault(placed, frame, top.data()), "");
  }
}

TEST(LayOutLabels, ACrowdUnderARoughSkylineEndsUpApartAndInTheSky) {
  // The fixed seed makes a failing round come back on the next run with the same standard library.
  std::mt19937 random(5);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // A ridge line of random walks, the summits on it or below it.
    std::vector<int> top(640);
    std::uniform_int_distribution<int> start(60, 400), step(-6, 6), below(0, 120), length(1, 16), rank(0, 50);
    int row = start(random);
    // The clamped row is stored back in the walk, so the next step starts from a row inside the
    // picture and neighbouring columns differ by at most 6.
    for (int& t : top) t = row = std::min(std::max(row + step(random), 0), 479);
    // The range runs past both sides on purpose: marks outside the frame must be dropped without
    // harm. The skyline lookup below clamps the column, since the skyline has only entries 0 to
    // 639.
    std::uniform_int_distribution<int> column(-10, 650);
    std::vector<LabelRequest> requests;
    for (int k = 0; k < 150; ++k) {
      const int x = column(random);
      // The offset is never negative, so a summit lies on the ridge or up to 120 rows under it,
      // and many leaders have to rise past nearer columns of terrain.
      const int y = std::min(top[static_cast<std::size_t>(std::min(std::max(x, 0), 639))] + below(random), 479);
      // A braced list is evaluated from left to right, so the length is drawn before the rank and
      // the random sequence stays fixed.
      requests.push_back({x, y, std::string(static_cast<std::size_t>(length(random)), 'x'), rank(random)});
    }
    const std::vector<PlacedLabel> placed = lay_out_labels(requests, frame, top.data());
    // An empty layout would have no faults either; this keeps the check below from passing on
    // nothing.
    EXPECT_GT(placed.size(), 5u);
    EXPECT_EQ(label_fault(placed, frame, top.data()), "");
  }
}
