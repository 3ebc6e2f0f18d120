// Summits and prominence on small hand-drawn maps whose answers can be
// worked out by eye: cones and saddles, plateaus, summits and cols on the
// edge, ties; and on a rough map against a search from each summit.
#include "terrain/summits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <random>

#include "support/height_picture.h"

namespace {
// "column,row height prominence", "edge" when the key col is on the edge.
std::string describe(const std::vector<Summit>& summits) {
  std::string out;
  for (const Summit& s : summits) {
    if (!out.empty()) out += "; ";
    out += std::to_string(s.column) + "," + std::to_string(s.row) + " " + std::to_string(s.height) + " " +
           std::to_string(s.prominence) + (s.col_on_edge ? " edge" : "");
  }
  return out;
}

struct SummitCase {
  const char* name;
  std::vector<std::string> picture;  // northern row first
  const char* summits;
};
}  // namespace

TEST(FindSummits, HandDrawnMaps) {
  const SummitCase cases[] = {
      {"two cones and a saddle: above the saddle, and the higher above the lowest post",
       {"100 100 100 100 100 100 100 100 100",
        "100 200 300 200 150 200 250 200 100",
        "100 300 500 300 220 300 400 300 100",
        "100 200 300 200 150 200 300 200 100",
        "100 100 100 100 100 100 100 100 100"},
       "2,2 500 400 edge; 6,2 400 180"},
      {"a plateau counts once, at its centre-most post (ties: from the south-west)",
       {"100 100 100 100 100 100",
        "100 200 200 200 100 100",
        "100 300 300 300 200 100",
        "100 300 300 300 200 100",
        "100 100 100 100 100 100"},
       "2,1 300 200 edge"},
      {"a summit on the edge, its col inside",
       {"100 100 100 100 100 100",
        "200 100 100 100 100 100",
        "400 200 100 300 600 100",
        "200 100 100 100 100 100",
        "100 100 100 100 100 100"},
       "4,2 600 500 edge; 0,2 400 300"},
      {"the only way to higher ground crosses the edge",
       {"300 300 300 100 300 300 300",
        "300 600 300 100 300 500 300",
        "300 300 300 100 300 300 300",
        "300 300 300 100 300 300 300",
        "300 300 300 200 300 300 300"},
       "1,3 600 500 edge; 5,3 500 300 edge"},
      {"the same pass moved inside",
       {"300 300 300 100 300 300 300",
        "300 600 300 100 300 500 300",
        "300 300 300 200 300 300 300",
        "300 300 300 100 300 300 300",
        "300 300 300 100 300 300 300"},
       "1,3 600 500 edge; 5,3 500 300"},
      {"an equal col on the edge and inside: the inner one is the key col",
       {"100 100 100 100 100",
        "100 400 200 500 100",
        "100 300 200 300 100"},
       "3,1 500 400 edge; 1,1 400 200"},
      {"two equally high summits are both the highest",
       {"100 100 100 100 100",
        "100 400 200 400 100",
        "100 100 100 100 100"},
       "1,1 400 300 edge; 3,1 400 300 edge"},
      {"equal summits wait together for higher ground",
       {"100 100 100 100 100 100 100",
        "100 400 300 400 200 900 100",
        "100 100 100 100 100 100 100"},
       "5,1 900 800 edge; 1,1 400 200; 3,1 400 200"},
      {"a ridge of equal posts joined to a higher one is no summit",
       {"100 100 100 100",
        "100 300 300 400",
        "100 100 100 100"},
       "3,1 400 300 edge"},
      {"a flat map is one plateau of no prominence",
       {"250 250 250",
        "250 250 250"},
       "1,0 250 0 edge"},
      {"negative heights",
       {"-50 -50 -50 -50 -50",
        "-50  20 -10  40 -50",
        "-50 -50 -50 -50 -50"},
       "3,1 40 90 edge; 1,1 20 30"},
  };
  for (const SummitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(find_summits(height_picture(c.picture))), c.summits);
  }
}

TEST(FindSummits, MinimumProminenceInFeet) {
  Summit s;
  s.prominence = 31;
  EXPECT_TRUE(prominent(s, 100));  // 100 feet are 30.48 m
  s.prominence = 30;
  EXPECT_FALSE(prominent(s, 100));
  EXPECT_TRUE(prominent(s, 0));
}

// Prominence by its definition, one summit at a time: the highest level at
// which a flood from the summit over posts at or above that level reaches
// a higher post.
int prominence_by_search(const HeightField& f, const Summit& s) {
  std::vector<int> levels(f.heights.begin(), f.heights.end());
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    if (*level > s.height) continue;
    std::vector<char> seen(f.heights.size(), 0);
    std::queue<int> todo;
    todo.push(post_index(f, s.column, s.row));
    seen[static_cast<std::size_t>(todo.front())] = 1;
    while (!todo.empty()) {
      const int p = todo.front();
      todo.pop();
      if (f.heights[static_cast<std::size_t>(p)] > s.height) return s.height - *level;
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          const int c = p % f.nx + dc, r = p / f.nx + dr;
          if (c < 0 || r < 0 || c >= f.nx || r >= f.ny) continue;
          const int q = post_index(f, c, r);
          if (seen[static_cast<std::size_t>(q)] || f.heights[static_cast<std::size_t>(q)] < *level) continue;
          seen[static_cast<std::size_t>(q)] = 1;
          todo.push(q);
        }
      }
    }
  }
  return s.height - f.lowest;
}

TEST(FindSummits, RoughMapsAgreeWithASearchFromEachSummit) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Coarse heights make plateaus and equal cols common.
    std::uniform_int_distribution<int> height(0, 12);
    std::vector<i16> heights(30 * 24);
    for (i16& h : heights) h = static_cast<i16>(10 * height(random));
    const HeightField f = make_height_field(30, 24, heights);
    const std::vector<Summit> summits = find_summits(f);
    ASSERT_GT(summits.size(), 10u);
    for (const Summit& s : summits) {
      SCOPED_TRACE(std::to_string(s.column) + "," + std::to_string(s.row));
      EXPECT_EQ(s.prominence, prominence_by_search(f, s));
      EXPECT_EQ(post_height(f, s.col_column, s.col_row), s.height - s.prominence);
    }
  }
}
