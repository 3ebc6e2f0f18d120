// Label layout: the text in the sky above its mark on a leader, the three
// ways it meets the leader, the frame, the rank that decides who stays, and
// a crowd under a rough skyline that must end up apart and in the sky.
#include "render/label_layout.h"

#include <gtest/gtest.h>

#include <random>

namespace {
constexpr LabelBox frame{0, 16, 639, 479};

struct Span {
  int left, right, row;  // the skyline's top row over columns left..right
};

std::vector<int> skyline(const std::vector<Span>& spans) {
  std::vector<int> top(640, 480);
  for (const Span& s : spans)
    for (int x = s.left; x <= s.right; ++x) top[static_cast<std::size_t>(x)] = s.row;
  return top;
}

// "text@x,y" of each placed label's text, in placing order.
std::string describe(const std::vector<PlacedLabel>& labels) {
  std::string out;
  for (const PlacedLabel& l : labels) {
    if (!out.empty()) out += " ";
    out += l.text + "@" + std::to_string(l.text_x) + "," + std::to_string(l.text_y);
  }
  return out;
}

// What every placed label must be, whatever the crowd: the problem, or "".
std::string fault(const std::vector<PlacedLabel>& placed, const std::vector<int>& top) {
  for (std::size_t a = 0; a < placed.size(); ++a) {
    const PlacedLabel& l = placed[a];
    const int width = label_char_width * static_cast<int>(l.text.size());
    const LabelBox text{l.text_x, l.text_y, l.text_x + width - 1, l.text_y + label_char_height - 1};
    const std::string who = l.text + " at " + std::to_string(l.x) + "," + std::to_string(l.y) + ": ";
    if (text.left != l.box.left || text.top != l.box.top || text.right != l.box.right || text.bottom != l.box.bottom)
      return who + "box is not the text's";
    if (text.left < frame.left || text.top < frame.top || text.right > frame.right) return who + "outside the frame";
    if (l.x - label_mark_radius < frame.left || l.x + label_mark_radius > frame.right ||
        l.y + label_mark_radius > frame.bottom)
      return who + "mark outside the frame";
    // The leader rises from the mark and meets the text's bottom row.
    if (l.stem.top != text.bottom || l.stem.bottom != l.y + label_mark_radius ||
        l.stem.left != l.x - label_mark_radius || l.stem.right != l.x + label_mark_radius)
      return who + "stem is not the leader";
    if (l.x < text.left || l.x > text.right) return who + "leader misses the text";
    if (text.bottom > l.y - label_mark_radius - 1 - label_min_leader) return who + "not above its mark";
    for (int c = std::max(text.left - 1, 0); c <= std::min(text.right + 1, 639); ++c)
      if (text.bottom + label_sky_clearance >= top[static_cast<std::size_t>(c)])
        return who + "not in the sky at column " + std::to_string(c);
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
}  // namespace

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
    EXPECT_EQ(fault(placed, top), "");
  }
}

TEST(LayOutLabels, ACrowdUnderARoughSkylineEndsUpApartAndInTheSky) {
  std::mt19937 random(5);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // A ridge line of random walks, the summits on it or below it.
    std::vector<int> top(640);
    std::uniform_int_distribution<int> start(60, 400), step(-6, 6), below(0, 120), length(1, 16), rank(0, 50);
    int row = start(random);
    for (int& t : top) t = row = std::min(std::max(row + step(random), 0), 479);
    std::uniform_int_distribution<int> column(-10, 650);
    std::vector<LabelRequest> requests;
    for (int k = 0; k < 150; ++k) {
      const int x = column(random);
      const int y = std::min(top[static_cast<std::size_t>(std::min(std::max(x, 0), 639))] + below(random), 479);
      requests.push_back({x, y, std::string(static_cast<std::size_t>(length(random)), 'x'), rank(random)});
    }
    const std::vector<PlacedLabel> placed = lay_out_labels(requests, frame, top.data());
    EXPECT_GT(placed.size(), 5u);
    EXPECT_EQ(fault(placed, top), "");
  }
}
