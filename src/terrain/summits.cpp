// Summits and prominence by merging regions. The posts are taken from the
// highest down; each joins the regions of its neighbours already taken, so
// a region is a connected piece of the terrain above the current height. A
// region remembers its highest summit. When two regions meet at a post,
// that post is the highest col between them: the lower region's highest
// summit can reach higher ground only through it, and its prominence is its
// height above that col. Equally high summits wait together until a higher
// region takes them. The summit left at the end is the map's highest.
#include "terrain/summits.h"

#include <algorithm>
#include <climits>

namespace {
constexpr int neighbour_columns[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int neighbour_rows[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// Column and row of post p. A multiplication by the reciprocal instead of a
// division, corrected where it rounds to the row below or above: this runs
// for every post of the map, and a division costs several times as much.
inline void split_post(const HeightField& f, double inverse_nx, int p, int& column, int& row) {
  row = static_cast<int>(static_cast<double>(p) * inverse_nx);
  column = p - row * f.nx;
  if (column < 0) {
    --row;
    column += f.nx;
  } else if (column >= f.nx) {
    ++row;
    column -= f.nx;
  }
}

template <typename Visit>
void for_each_neighbour(const HeightField& f, double inverse_nx, int p, Visit visit) {
  int column, row;
  split_post(f, inverse_nx, p, column, row);
  if (column > 0 && row > 0 && column < f.nx - 1 && row < f.ny - 1) {
    // Inside the map all eight are on it.
    for (int n = 0; n < 8; ++n) visit(p + neighbour_rows[n] * f.nx + neighbour_columns[n]);
    return;
  }
  for (int n = 0; n < 8; ++n) {
    const int c = column + neighbour_columns[n], r = row + neighbour_rows[n];
    if (c >= 0 && r >= 0 && c < f.nx && r < f.ny) visit(post_index(f, c, r));
  }
}

int height_of(const HeightField& f, int p) { return f.heights[static_cast<std::size_t>(p)]; }

bool on_edge(const HeightField& f, int column, int row) {
  return column == 0 || row == 0 || column == f.nx - 1 || row == f.ny - 1;
}

// 1. Summits as posts: each plateau (connected equal posts, one post alone
// included) with no higher neighbour gives one, at the member nearest the
// plateau's centroid (the first from the south-west among equals).
// summit_at[p] is the summit standing on post p, or -1.
std::vector<Summit> plateau_summits(const HeightField& f, std::vector<int>& summit_at) {
  const double inverse_nx = 1.0 / f.nx;
  const int posts = f.nx * f.ny;
  std::vector<Summit> summits;
  summit_at.assign(static_cast<std::size_t>(posts), -1);
  std::vector<char> seen(static_cast<std::size_t>(posts), 0);
  std::vector<int> members;
  for (int start = 0; start < posts; ++start) {
    if (seen[static_cast<std::size_t>(start)]) continue;
    const int h = height_of(f, start);
    // Most posts have a higher neighbour and stand on no summit; the search
    // of a plateau they belong to meets that neighbour again from them.
    bool below_a_neighbour = false;
    for_each_neighbour(f, inverse_nx, start, [&](int q) { below_a_neighbour |= height_of(f, q) > h; });
    if (below_a_neighbour) continue;
    members.assign(1, start);
    seen[static_cast<std::size_t>(start)] = 1;
    bool higher_neighbour = false;
    for (std::size_t next = 0; next < members.size(); ++next) {
      for_each_neighbour(f, inverse_nx, members[next], [&](int q) {
        const int hq = height_of(f, q);
        if (hq > h) higher_neighbour = true;
        if (hq == h && !seen[static_cast<std::size_t>(q)]) {
          seen[static_cast<std::size_t>(q)] = 1;
          members.push_back(q);
        }
      });
    }
    if (higher_neighbour) continue;
    double mean_column = 0, mean_row = 0;
    for (int p : members) mean_column += p % f.nx, mean_row += p / f.nx;
    mean_column /= static_cast<double>(members.size());
    mean_row /= static_cast<double>(members.size());
    int centre = members[0];
    double best = INFINITY;
    for (int p : members) {
      const double dc = p % f.nx - mean_column, dr = p / f.nx - mean_row;
      const double d = dc * dc + dr * dr;
      if (d < best || (d == best && p < centre)) best = d, centre = p;
    }
    Summit s;
    s.column = centre % f.nx;
    s.row = centre / f.nx;
    s.height = h;
    summit_at[static_cast<std::size_t>(centre)] = static_cast<int>(summits.size());
    summits.push_back(s);
  }
  return summits;
}

// 2. The posts from the highest down, by counting (heights span at most
// 65,536 values). Among equal posts the inner ones come first, from the
// south-west, then those on the edge: a col is then on the edge only when
// no inner post of the same height joins the same two regions.
std::vector<int> posts_from_highest(const HeightField& f) {
  const int span = f.highest - f.lowest + 1;
  std::vector<int> next(static_cast<std::size_t>(span) + 1, 0);
  for (i16 h : f.heights) ++next[static_cast<std::size_t>(f.highest - h) + 1];
  for (int k = 0; k < span; ++k) next[static_cast<std::size_t>(k) + 1] += next[static_cast<std::size_t>(k)];
  std::vector<int> order(f.heights.size());
  for (bool edge : {false, true}) {
    for (int row = 0; row < f.ny; ++row) {
      for (int column = 0; column < f.nx; ++column) {
        if (on_edge(f, column, row) != edge) continue;
        const int p = post_index(f, column, row);
        int& slot = next[static_cast<std::size_t>(f.highest - height_of(f, p))];
        order[static_cast<std::size_t>(slot++)] = p;
      }
    }
  }
  return order;
}

struct Regions {
  std::vector<int> parent;  // -1 until the post is taken
  std::vector<int> top;     // at a root: the region's highest summit height, or INT_MIN
  // At a root: its summits at `top` whose prominence is not yet known, as
  // a list through next_waiting (-1 ends it); one list per region, joined
  // in constant time when regions of one height meet.
  std::vector<int> first_waiting, last_waiting;
  std::vector<int> next_waiting;  // by summit
  std::vector<unsigned char> rank;  // at a root: at least the depth of its tree, at most log2 of the posts

  // The region's root, halving the path on the way; a post already one
  // step from its root is not written again, which spares the memory the
  // write-back of its neighbours' lines.
  int root(int p) {
    for (;;) {
      const int up = parent[static_cast<std::size_t>(p)];
      if (up == p) return p;
      const int grand = parent[static_cast<std::size_t>(up)];
      if (grand == up) return up;
      parent[static_cast<std::size_t>(p)] = grand;
      p = grand;
    }
  }

  // Joins region `low` to region `high`, which keeps its top and its
  // waiting summits, and returns the joined region's root: the root of the
  // deeper tree (by rank), so that the paths to the roots stay short.
  int unite(int high, int low) {
    unsigned char& high_rank = rank[static_cast<std::size_t>(high)];
    unsigned char& low_rank = rank[static_cast<std::size_t>(low)];
    if (low_rank > high_rank) {
      const std::size_t to = static_cast<std::size_t>(low), from = static_cast<std::size_t>(high);
      top[to] = top[from];
      first_waiting[to] = first_waiting[from];
      last_waiting[to] = last_waiting[from];
      parent[from] = low;
      return low;
    }
    if (low_rank == high_rank) ++high_rank;
    parent[static_cast<std::size_t>(low)] = high;
    return high;
  }

  // Moves the waiting summits of `from` to the end of those of `to`.
  void join_waiting(int to, int from) {
    int& from_first = first_waiting[static_cast<std::size_t>(from)];
    if (from_first < 0) return;
    int& to_first = first_waiting[static_cast<std::size_t>(to)];
    if (to_first < 0) {
      to_first = from_first;
    } else {
      next_waiting[static_cast<std::size_t>(last_waiting[static_cast<std::size_t>(to)])] = from_first;
    }
    last_waiting[static_cast<std::size_t>(to)] = last_waiting[static_cast<std::size_t>(from)];
    from_first = -1;
  }
};

}  // namespace

std::vector<Summit> find_summits(const HeightField& f) {
  if (f.heights.empty()) return {};
  std::vector<int> summit_at;
  std::vector<Summit> summits = plateau_summits(f, summit_at);
  const std::vector<int> order = posts_from_highest(f);

  // 3. Take the posts one by one; each region joined at a post meets the
  // others there.
  const std::size_t posts = order.size();
  const double inverse_nx = 1.0 / f.nx;
  Regions regions;
  regions.parent.assign(posts, -1);
  regions.top.assign(posts, INT_MIN);
  regions.first_waiting.assign(posts, -1);
  regions.last_waiting.assign(posts, -1);
  regions.next_waiting.assign(summits.size(), -1);
  regions.rank.assign(posts, 0);
  // A summit's post starts a region of its own with the summit waiting.
  for (std::size_t id = 0; id < summits.size(); ++id) {
    const Summit& s = summits[id];
    const std::size_t at = static_cast<std::size_t>(post_index(f, s.column, s.row));
    regions.top[at] = s.height;
    regions.first_waiting[at] = regions.last_waiting[at] = static_cast<int>(id);
  }
  summit_at = {};
  for (int p : order) {
    regions.parent[static_cast<std::size_t>(p)] = p;
    const int col_height = height_of(f, p);
    int mine = p;  // the root of p's region
    for_each_neighbour(f, inverse_nx, p, [&](int q) {
      if (regions.parent[static_cast<std::size_t>(q)] < 0) return;
      int high = mine, low = regions.root(q);
      if (high == low) return;
      if (regions.top[static_cast<std::size_t>(high)] < regions.top[static_cast<std::size_t>(low)])
        std::swap(high, low);
      if (regions.top[static_cast<std::size_t>(high)] == regions.top[static_cast<std::size_t>(low)]) {
        // Equally high: neither is higher ground for the other.
        regions.join_waiting(high, low);
      } else {
        for (int id = regions.first_waiting[static_cast<std::size_t>(low)]; id >= 0;
             id = regions.next_waiting[static_cast<std::size_t>(id)]) {
          Summit& s = summits[static_cast<std::size_t>(id)];
          s.prominence = s.height - col_height;
          s.col_column = p % f.nx;
          s.col_row = p / f.nx;
          s.col_on_edge = on_edge(f, s.col_column, s.col_row);
        }
        regions.first_waiting[static_cast<std::size_t>(low)] = -1;
      }
      mine = regions.unite(high, low);
    });
  }

  // 4. The highest summits: above the lowest post, the last one taken.
  const int lowest_post = order.back();
  for (int id = regions.first_waiting[static_cast<std::size_t>(regions.root(lowest_post))]; id >= 0;
       id = regions.next_waiting[static_cast<std::size_t>(id)]) {
    Summit& s = summits[static_cast<std::size_t>(id)];
    s.prominence = s.height - f.lowest;
    s.col_column = lowest_post % f.nx;
    s.col_row = lowest_post / f.nx;
    s.col_on_edge = true;
  }

  std::sort(summits.begin(), summits.end(), [](const Summit& a, const Summit& b) {
    if (a.prominence != b.prominence) return a.prominence > b.prominence;
    if (a.height != b.height) return a.height > b.height;
    if (a.row != b.row) return a.row < b.row;
    return a.column < b.column;
  });
  return summits;
}
