// Summits and prominence on small hand-drawn maps whose answers can be
// worked out by eye: cones and saddles, plateaus, summits and cols on the
// edge, ties; on rough maps against a search from each summit; and on maps
// of many kinds against the plainest way of merging the regions.
#include "terrain/summits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <numeric>
#include <queue>
#include <random>

#include "support/height_picture.h"

namespace {
// "column,row height prominence", "edge" when the key col is on the edge.
std::string describe(const std::vector<Summit>& summits) {
  std::string out;
  for (const Summit& s : summits) {
    if (!out.empty()) out += "; ";
    // The key col's own position is not printed here, only whether it counts as on the edge.
    out += std::to_string(s.column) + "," + std::to_string(s.row) + " " + std::to_string(s.height) + " " +
           std::to_string(s.prominence) + (s.col_on_edge ? " edge" : "");
  }
  return out;
}

// The picture starts in the north but rows are counted from the south: in a picture of five
// strings the second one is row 3.
struct SummitCase {
  const char* name;
  std::vector<std::string> picture;  // northern row first
  const char* summits;
};
}  // namespace

// The highest summit has no higher ground to reach, so it is measured down to the lowest post and
// marked as an edge case: 500 - 100 = 400 on the first map. The lower cone there meets higher
// ground over the 220 saddle, giving 400 - 220 = 180.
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
    // Comparing the whole text also fixes the order of the list, greatest prominence first.
    EXPECT_EQ(describe(find_summits(height_picture(c.picture))), c.summits);
  }
}

// Prominence is in whole metres and the minimum in feet. 31 and 30 are the nearest values on
// either side of the limit, and comparing 31 with 100 unconverted would reject it.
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
  // Only heights that occur on the map need trying, since the posts a flood can enter do not
  // change between two neighbouring heights. unique removes adjacent repeats only, hence the sort
  // first.
  std::vector<int> levels(f.heights.begin(), f.heights.end());
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  // Levels are tried from the top down, so the first to reach higher ground is the key col's. For
  // the 400 cone of the first drawn map, 400, 300 and 250 stay on the cone and 220 crosses the
  // saddle: 400 - 220 = 180.
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    if (*level > s.height) continue;
    // Each level starts with nothing seen, because a lower level opens ways from posts already
    // visited.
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
          // The post itself, at offset 0,0, needs no test of its own: it is already marked as
          // seen.
          if (seen[static_cast<std::size_t>(q)] || f.heights[static_cast<std::size_t>(q)] < *level) continue;
          seen[static_cast<std::size_t>(q)] = 1;
          todo.push(q);
        }
      }
    }
  }
  // No level reached a higher post, so this is one of the highest summits, measured to the lowest
  // post.
  return s.height - f.lowest;
}

TEST(FindSummits, RoughMapsAgreeWithASearchFromEachSummit) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Coarse heights make plateaus and equal cols common.
    std::uniform_int_distribution<int> height(0, 12);
    std::vector<i16> heights(30 * 24);
    // Thirteen heights, 0 to 120 in steps of 10, are shared among 720 posts.
    for (i16& h : heights) h = static_cast<i16>(10 * height(random));
    const HeightField f = make_height_field(30, 24, heights);
    const std::vector<Summit> summits = find_summits(f);
    // Without this an empty list would pass, as the loop below would check nothing.
    ASSERT_GT(summits.size(), 10u);
    for (const Summit& s : summits) {
      SCOPED_TRACE(std::to_string(s.column) + "," + std::to_string(s.row));
      EXPECT_EQ(s.prominence, prominence_by_search(f, s));
      // This holds for the highest summits too, whose col is a post of the lowest height. Which of
      // several equal cols was chosen is not checked here.
      EXPECT_EQ(post_height(f, s.col_column, s.col_row), s.height - s.prominence);
    }
  }
}

namespace {
// The whole list, key cols included: "column,row height prominence
// col_column,col_row", "edge" when the key col is on the edge.
std::string describe_with_cols(const std::vector<Summit>& summits) {
  // The separator left at the end does no harm, as both lists compared are written by this
  // function.
  std::string out;
  for (const Summit& s : summits) {
    out += std::to_string(s.column) + "," + std::to_string(s.row) + " " + std::to_string(s.height) + " " +
           std::to_string(s.prominence) + " " + std::to_string(s.col_column) + "," + std::to_string(s.col_row) +
           (s.col_on_edge ? " edge" : "") + "; ";
  }
  return out;
}

// The same list by the plainest means: each plateau flooded from every post,
// the posts sorted by height (among equal ones the inner first, each kind
// from the south-west), a union-find record per post and the waiting
// summits as a vector at each root.
std::vector<Summit> summits_plainly(const HeightField& f) {
  const int posts = f.nx * f.ny;
  const auto height = [&](int p) { return static_cast<int>(f.heights[static_cast<std::size_t>(p)]); };
  // On a map of one row or one column every post is on the edge.
  const auto edge = [&](int p) {
    return p % f.nx == 0 || p / f.nx == 0 || p % f.nx == f.nx - 1 || p / f.nx == f.ny - 1;
  };
  const auto neighbours = [&](int p) {
    std::vector<int> out;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int c = p % f.nx + dc, r = p / f.nx + dr;
        if ((dc != 0 || dr != 0) && c >= 0 && r >= 0 && c < f.nx && r < f.ny) out.push_back(r * f.nx + c);
      }
    return out;
  };

  std::vector<Summit> summits;
  std::vector<int> summit_at(static_cast<std::size_t>(posts), -1);
  std::vector<char> flooded(static_cast<std::size_t>(posts), 0);
  for (int start = 0; start < posts; ++start) {
    if (flooded[static_cast<std::size_t>(start)]) continue;
    std::vector<int> plateau{start};
    flooded[static_cast<std::size_t>(start)] = 1;
    bool higher = false;
    // The plateau is its own queue. Going by index keeps the walk valid while push_back lengthens
    // the vector and may move it.
    for (std::size_t k = 0; k < plateau.size(); ++k) {
      for (int q : neighbours(plateau[k])) {
        // The flood goes on after higher ground is found, so that the whole plateau is marked.
        // Stopping early in 400 300 300 would leave the last post to start a plateau of its own,
        // with no higher neighbour, and pass for a summit.
        higher |= height(q) > height(start);
        if (height(q) == height(start) && !flooded[static_cast<std::size_t>(q)]) {
          flooded[static_cast<std::size_t>(q)] = 1;
          plateau.push_back(q);
        }
      }
    }
    if (higher) continue;
    double mean_column = 0, mean_row = 0;
    for (int p : plateau) mean_column += p % f.nx, mean_row += p / f.nx;
    mean_column /= static_cast<double>(plateau.size());
    mean_row /= static_cast<double>(plateau.size());
    int centre = plateau[0];
    double best = INFINITY;
    for (int p : plateau) {
      const double dc = p % f.nx - mean_column, dr = p / f.nx - mean_row;
      const double d = dc * dc + dr * dr;
      // Distance is measured to the mean, but the centre is always a post of the plateau. For
      // columns 1 to 3 and rows 1 to 2 the mean is 2,1.5; posts 2,1 and 2,2 are equally near, and
      // the smaller index picks 2,1.
      if (d < best || (d == best && p < centre)) best = d, centre = p;
    }
    Summit s;
    s.column = centre % f.nx;
    s.row = centre / f.nx;
    s.height = height(centre);
    // The summit's id is its place in the list, so it is taken before the push.
    summit_at[static_cast<std::size_t>(centre)] = static_cast<int>(summits.size());
    summits.push_back(s);
  }

  std::vector<int> order(static_cast<std::size_t>(posts));
  std::iota(order.begin(), order.end(), 0);
  // Inner posts go before edge posts of the same height so that an equal col inside joins the
  // regions first and becomes the key col. The stable sort keeps the rest in index order, from the
  // south-west.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (height(a) != height(b)) return height(a) > height(b);
    return !edge(a) && edge(b);
  });
  // A parent of -1 marks a post not yet raised. INT_MIN marks a region without a summit and lies
  // below every height a post can have, even -32768.
  std::vector<int> parent(static_cast<std::size_t>(posts), -1), top(static_cast<std::size_t>(posts), INT_MIN);
  std::vector<std::vector<int>> waiting(static_cast<std::size_t>(posts));
  // Shortens the path as it returns. The post must have been raised already: a parent of -1 would
  // be used as an index.
  const std::function<int(int)> root = [&](int p) {
    int& up = parent[static_cast<std::size_t>(p)];
    if (up != p) up = root(up);
    return up;
  };
  for (int p : order) {
    parent[static_cast<std::size_t>(p)] = p;
    // Only the centre post brings its summit in. Other posts of the plateau may come earlier as
    // regions with no one waiting, so joining them gives no summit a col.
    if (summit_at[static_cast<std::size_t>(p)] >= 0) {
      top[static_cast<std::size_t>(p)] = height(p);
      waiting[static_cast<std::size_t>(p)] = {summit_at[static_cast<std::size_t>(p)]};
    }
    for (int q : neighbours(p)) {
      // A neighbour not yet raised is left alone; it makes the join itself when its turn comes.
      if (parent[static_cast<std::size_t>(q)] < 0) continue;
      // The root of p is looked up again for each neighbour, since the join before may have
      // changed it.
      int high = root(p), low = root(q);
      if (high == low) continue;
      if (top[static_cast<std::size_t>(high)] < top[static_cast<std::size_t>(low)]) std::swap(high, low);
      std::vector<int>& lower = waiting[static_cast<std::size_t>(low)];
      // Neither side offers higher ground, so the summits of both wait on together. In 400 300 400
      // 200 900 the two 400s join at 300 and are settled at 200, each with prominence 200.
      if (top[static_cast<std::size_t>(high)] == top[static_cast<std::size_t>(low)]) {
        std::vector<int>& higher = waiting[static_cast<std::size_t>(high)];
        higher.insert(higher.end(), lower.begin(), lower.end());
      } else {
        // Posts are raised from the highest down, so p is the first to link these summits to
        // higher ground and is their key col. The summits waiting in a region are all as high as
        // its top.
        for (int id : lower) {
          Summit& s = summits[static_cast<std::size_t>(id)];
          s.prominence = s.height - height(p);
          s.col_column = p % f.nx;
          s.col_row = p / f.nx;
          s.col_on_edge = edge(p);
        }
      }
      lower.clear();
      // The height kept at the surviving root is already the greater of the two, so top needs no
      // update.
      parent[static_cast<std::size_t>(low)] = high;
    }
  }
  // Neighbouring posts have all been joined, so one region is left and those still waiting are the
  // highest summits. The last post in the order is one of the lowest and stands as their col; the
  // edge mark is set wherever it lies.
  for (int id : waiting[static_cast<std::size_t>(root(order.back()))]) {
    Summit& s = summits[static_cast<std::size_t>(id)];
    s.prominence = s.height - height(order.back());
    s.col_column = order.back() % f.nx;
    s.col_row = order.back() / f.nx;
    s.col_on_edge = true;
  }
  // No two summits share a post, so row and column settle every tie and the list has just one
  // possible order.
  std::sort(summits.begin(), summits.end(), [](const Summit& a, const Summit& b) {
    if (a.prominence != b.prominence) return a.prominence > b.prominence;
    if (a.height != b.height) return a.height > b.height;
    if (a.row != b.row) return a.row < b.row;
    return a.column < b.column;
  });
  return summits;
}

// The generator is passed by reference, so each draw moves it on and a post's height depends on
// the posts asked for before it.
struct MapKind {
  const char* name;
  int nx, ny;
  // Height of (column, row), with a draw from `random` where it wants one.
  std::function<int(int column, int row, std::mt19937& random)> height;
};
}  // namespace

TEST(FindSummits, ManyKindsOfMapAgreeWithThePlainestMerging) {
  // Gives 0 to below - 1, so below must be positive. The remainder is taken directly because the
  // standard fixes the generator's numbers but not how uniform_int_distribution maps them.
  const auto draw = [](std::mt19937& random, int below) {
    return static_cast<int>(random() % static_cast<unsigned>(below));
  };
  const MapKind kinds[] = {
      {"coarse noise: plateaus and equal cols everywhere", 40, 33,
       [&](int, int, std::mt19937& r) { return 10 * draw(r, 6); }},
      {"two heights only", 37, 29, [&](int, int, std::mt19937& r) { return draw(r, 2); }},
      {"terraces: long plateaus and cols along them", 61, 47,
       [&](int c, int row, std::mt19937& r) { return (c + 2 * row) / 7 + (draw(r, 40) == 0 ? 3 : 0); }},
      {"hills with fine noise", 90, 70,
       [&](int c, int row, std::mt19937& r) {
         return static_cast<int>(200 * std::sin(c * 0.21) * std::cos(row * 0.17)) + draw(r, 4);
       }},
      {"mostly flat, spikes and pits", 50, 50,
       [&](int, int, std::mt19937& r) { return draw(r, 6) == 0 ? draw(r, 30) : 15; }},
      {"a ridge along the edge", 30, 30,
       [&](int c, int row, std::mt19937& r) { return (c == 0 || row == 29 ? 100 : 50) + draw(r, 3); }},
      {"the whole range of heights", 45, 41,
       [&](int, int, std::mt19937& r) { return draw(r, 3) == 0 ? 32767 - draw(r, 3) : -32768 + draw(r, 3); }},
      {"more rows than strips of rows", 23, 300, [&](int, int, std::mt19937& r) { return draw(r, 9); }},
      {"one column", 1, 40, [&](int, int, std::mt19937& r) { return draw(r, 4); }},
      {"one row", 40, 1, [&](int, int, std::mt19937& r) { return draw(r, 4); }},
      {"two by two", 2, 2, [&](int, int, std::mt19937& r) { return draw(r, 2); }},
      {"three by three", 3, 3, [&](int, int, std::mt19937& r) { return draw(r, 3); }},
      {"one post", 1, 1, [&](int, int, std::mt19937&) { return 7; }},
  };
  for (const MapKind& kind : kinds) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed));
      // A fresh generator for each map lets a failing one be built again from the kind and seed in
      // the trace alone.
      std::mt19937 random(seed);
      const HeightField f =
          height_formula(kind.nx, kind.ny, [&](int c, int r) { return kind.height(c, r, random); });
      // The key cols are compared too, so both ways must choose the same post among equal cols.
      EXPECT_EQ(describe_with_cols(find_summits(f)), describe_with_cols(summits_plainly(f)));
    }
  }
}
