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
#include <atomic>
#include <climits>
#include <cmath>

#include "base/cores.h"

namespace {
// Each post's label: the region it was given when taken, or what is known
// of it before. The labels are held for the map with a border of one post
// all round that is never taken, so every post has its eight neighbours in
// the array and the merging needs no test for the map's edge.
constexpr int not_taken = -1;
constexpr int seen_on_plateau = -2;  // not taken; its plateau is searched
// Below these: not taken, summit -3 - label stands on the post.
constexpr int first_summit_label = -3;

struct PostLabels {
  int stride = 0;          // labels a row: the map's columns + 2
  std::vector<int> label;  // by label_index; not_taken at the start
};

int label_index(const PostLabels& l, int column, int row) { return (row + 1) * l.stride + column + 1; }
int column_of(const PostLabels& l, int at) { return at % l.stride - 1; }
int row_of(const PostLabels& l, int at) { return at / l.stride - 1; }

int height_of(const HeightField& f, int column, int row) { return post_height(f, column, row); }

bool on_edge(const HeightField& f, int column, int row) {
  return column == 0 || row == 0 || column == f.nx - 1 || row == f.ny - 1;
}

// The eight neighbours, from the south-west as the posts are numbered.
constexpr int neighbour_columns[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int neighbour_rows[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

template <typename Visit>
void for_each_neighbour(const HeightField& f, int column, int row, Visit visit) {
  for (int n = 0; n < 8; ++n) {
    const int c = column + neighbour_columns[n], r = row + neighbour_rows[n];
    if (c >= 0 && r >= 0 && c < f.nx && r < f.ny) visit(c, r);
  }
}

// How a post joins the regions when it is taken. Two neighbours adjacent to
// each other and both taken before the post are in one region by then (the
// later of them joined the earlier). So where the neighbours taken before a
// post are connected among themselves, the post simply takes their region:
// nearly every post does, and knowing that in advance spares the merging
// the look at all eight. The others must merge: those whose earlier
// neighbours fall apart into pieces (they may join regions), those with
// none (they start one) and those with no higher neighbour (a summit's
// post among them).
constexpr unsigned char must_merge = 8;
constexpr unsigned char no_higher = 9;  // must merge, and may stand on a summit's plateau

// The neighbours adjacent to neighbour n, as a set (bit m for neighbour m).
constexpr int adjacent_neighbours(int n) {
  int set = 0;
  for (int m = 0; m < 8; ++m) {
    const int dc = neighbour_columns[n] - neighbour_columns[m], dr = neighbour_rows[n] - neighbour_rows[m];
    if (m != n && dc >= -1 && dc <= 1 && dr >= -1 && dr <= 1) set |= 1 << m;
  }
  return set;
}

// For each set of neighbours: the member whose region the post takes, or
// must_merge where the set is empty or falls apart. A neighbour in the
// post's own row is preferred: its label lies next to the post's own, in
// the same cache line.
struct JoinTable {
  unsigned char member[256];
  constexpr JoinTable() : member() {
    for (int set = 0; set < 256; ++set) {
      int reached = set & -set;
      for (int round = 0; round < 8; ++round)
        for (int n = 0; n < 8; ++n)
          if (reached >> n & 1) reached |= adjacent_neighbours(n) & set;
      int chosen = must_merge;
      if (set != 0 && reached == set) {
        chosen = (set >> 3 & 1) ? 3 : (set >> 4 & 1) ? 4 : 0;
        while (!(set >> chosen & 1)) ++chosen;
      }
      member[set] = static_cast<unsigned char>(chosen);
    }
  }
};
constexpr JoinTable join_table;

// How post (column, row) joins, anywhere on the map. Among equal posts the
// inner ones are taken first, each row from the west, then those on the
// edge.
unsigned char how_it_joins(const HeightField& f, int column, int row) {
  const int h = height_of(f, column, row);
  const bool inner = !on_edge(f, column, row);
  int earlier = 0;
  bool higher = false;
  for (int n = 0; n < 8; ++n) {
    const int c = column + neighbour_columns[n], r = row + neighbour_rows[n];
    if (c < 0 || r < 0 || c >= f.nx || r >= f.ny) continue;
    const int hq = height_of(f, c, r);
    const bool q_inner = !on_edge(f, c, r);
    const bool first = q_inner == inner ? n < 4 : q_inner;
    higher |= hq > h;
    earlier |= (hq > h || (hq == h && first)) << n;
  }
  return higher ? join_table.member[earlier] : no_higher;
}

// How the posts of row `row` join, columns 2 to nx - 3 (the row itself 2 to
// ny - 3), where all eight neighbours are inner posts and those to the south
// and the west come first among equal ones. Written over whole rows of
// heights so that the compiler can do many columns at once.
void how_the_row_joins(const HeightField& f, int row, unsigned char* joins) {
  const i16* south = &f.heights[static_cast<std::size_t>(post_index(f, 0, row - 1))];
  const i16* middle = south + f.nx;
  const i16* north = middle + f.nx;
  for (int c = 2; c < f.nx - 2; ++c) {
    const int h = middle[c];
    const unsigned higher = (south[c - 1] > h) | (south[c] > h) << 1 | (south[c + 1] > h) << 2 |
                            (middle[c - 1] > h) << 3 | (middle[c + 1] > h) << 4 | (north[c - 1] > h) << 5 |
                            (north[c] > h) << 6 | (north[c + 1] > h) << 7;
    const unsigned earlier = higher | (south[c - 1] == h) | (south[c] == h) << 1 | (south[c + 1] == h) << 2 |
                             (middle[c - 1] == h) << 3;
    joins[c] = higher ? join_table.member[earlier] : no_higher;
  }
}

// 1. The posts from the highest down, as label indices, by counting
// (heights span at most 65,536 values). Among equal posts the inner ones
// come first, from the south-west, then those on the edge: a col is then on
// the edge only when no inner post of the same height joins the same two
// regions. The inner posts are counted and placed in strips of rows on all
// cores; each strip's posts of one height follow those of the strips
// before it, so the order is the same however many cores share the work.
struct TakingOrder {
  std::vector<int> post;             // label indices, the first taken first
  std::vector<unsigned char> joins;  // by place in `post`: how_it_joins
};

TakingOrder posts_from_highest(const HeightField& f, const PostLabels& labels) {
  const int span = f.highest - f.lowest + 1;
  const auto bucket = [&](int column, int row) {
    return static_cast<std::size_t>(f.highest - height_of(f, column, row));
  };
  // Strips of inner rows, as many as keep their counts within some 4 MB.
  const int inner_rows = std::max(f.ny - 2, 0);
  const int strips = std::max(1, std::min({64, inner_rows, (1 << 20) / span}));
  const int rows_a_strip = (inner_rows + strips - 1) / std::max(strips, 1);
  const auto first_row = [&](int strip) { return 1 + std::min(strip * rows_a_strip, inner_rows); };
  // next[strip * span + b]: posts of bucket b in the strip, then where the
  // strip's next one goes; the edge's after the last strip's.
  std::vector<int> next(static_cast<std::size_t>(strips + 1) * static_cast<std::size_t>(span), 0);
  const auto counts_of = [&](int strip) {
    return &next[static_cast<std::size_t>(strip) * static_cast<std::size_t>(span)];
  };

  std::atomic<int> next_strip{0};
  run_on_cores(strips, [&] {
    for (int strip = next_strip++; strip < strips; strip = next_strip++) {
      int* count = counts_of(strip);
      for (int row = first_row(strip); row < first_row(strip + 1); ++row)
        for (int column = 1; column < f.nx - 1; ++column) ++count[bucket(column, row)];
    }
  });
  const auto for_each_edge_post = [&](auto visit) {
    for (int row = 0; row < f.ny; ++row) {
      if (row == 0 || row == f.ny - 1) {
        for (int column = 0; column < f.nx; ++column) visit(column, row);
      } else {
        visit(0, row);
        if (f.nx > 1) visit(f.nx - 1, row);
      }
    }
  };
  for_each_edge_post([&](int column, int row) { ++counts_of(strips)[bucket(column, row)]; });
  int placed = 0;
  for (std::size_t b = 0; b < static_cast<std::size_t>(span); ++b) {
    for (int strip = 0; strip <= strips; ++strip) {
      int& n = counts_of(strip)[b];
      const int count = n;
      n = placed;
      placed += count;
    }
  }

  TakingOrder order;
  order.post.resize(f.heights.size());
  order.joins.resize(f.heights.size());
  const auto place = [&](int* slots, int column, int row, unsigned char joins) {
    const std::size_t slot = static_cast<std::size_t>(slots[bucket(column, row)]++);
    order.post[slot] = label_index(labels, column, row);
    order.joins[slot] = joins;
  };
  next_strip = 0;
  run_on_cores(strips, [&] {
    std::vector<unsigned char> row_joins(static_cast<std::size_t>(f.nx));
    for (int strip = next_strip++; strip < strips; strip = next_strip++) {
      int* slots = counts_of(strip);
      for (int row = first_row(strip); row < first_row(strip + 1); ++row) {
        const bool deep = row > 1 && row < f.ny - 2;
        if (deep) how_the_row_joins(f, row, row_joins.data());
        for (int column = 1; column < f.nx - 1; ++column) {
          const bool general = !deep || column < 2 || column > f.nx - 3;
          const unsigned char joins =
              general ? how_it_joins(f, column, row) : row_joins[static_cast<std::size_t>(column)];
          place(slots, column, row, joins);
        }
      }
    }
  });
  for_each_edge_post(
      [&](int column, int row) { place(counts_of(strips), column, row, how_it_joins(f, column, row)); });
  return order;
}

// 2. Summits as posts: each plateau (connected equal posts, one post alone
// included) with no higher neighbour gives one, at the member nearest the
// plateau's centroid (the first from the south-west among equals). Its
// post is labelled with the summit; the other members searched are
// labelled seen_on_plateau. Every member of such a plateau has no higher
// neighbour, so the searches start only from those posts, in the taking
// order; the summits come out in any order, which the sort at the end
// removes.
std::vector<Summit> plateau_summits(const HeightField& f, const TakingOrder& order, PostLabels& labels) {
  std::vector<Summit> summits;
  // The members as places, row above column (a map has at most 16,384
  // posts a side): their neighbours then come without a division.
  const auto place_of = [](int column, int row) { return row << 16 | column; };
  std::vector<int> members;
  for (std::size_t k = 0; k < order.post.size(); ++k) {
    if (order.joins[k] != no_higher) continue;
    const int start = order.post[k];
    if (labels.label[static_cast<std::size_t>(start)] != not_taken) continue;
    const int h = height_of(f, column_of(labels, start), row_of(labels, start));
    members.assign(1, place_of(column_of(labels, start), row_of(labels, start)));
    labels.label[static_cast<std::size_t>(start)] = seen_on_plateau;
    bool higher_neighbour = false;
    const auto visit = [&](int c, int r, int hq, int& seen) {
      higher_neighbour |= hq > h;
      if (hq != h || seen != not_taken) return;
      seen = seen_on_plateau;
      members.push_back(place_of(c, r));
    };
    for (std::size_t next = 0; next < members.size(); ++next) {
      const int column = members[next] & 0xffff, row = members[next] >> 16;
      if (on_edge(f, column, row)) {
        for_each_neighbour(f, column, row, [&](int c, int r) {
          visit(c, r, height_of(f, c, r), labels.label[static_cast<std::size_t>(label_index(labels, c, r))]);
        });
        continue;
      }
      // Inside the map all eight are on it.
      const i16* height = &f.heights[static_cast<std::size_t>(post_index(f, column, row))];
      int* label = &labels.label[static_cast<std::size_t>(label_index(labels, column, row))];
      for (int n = 0; n < 8; ++n)
        visit(column + neighbour_columns[n], row + neighbour_rows[n],
              height[neighbour_rows[n] * f.nx + neighbour_columns[n]],
              label[neighbour_rows[n] * labels.stride + neighbour_columns[n]]);
    }
    if (higher_neighbour) continue;
    double mean_column = 0, mean_row = 0;
    for (int at : members) mean_column += at & 0xffff, mean_row += at >> 16;
    mean_column /= static_cast<double>(members.size());
    mean_row /= static_cast<double>(members.size());
    // Places run from the south-west as post indices do.
    int centre = members[0];
    double best = INFINITY;
    for (int at : members) {
      const double dc = (at & 0xffff) - mean_column, dr = (at >> 16) - mean_row;
      const double d = dc * dc + dr * dr;
      if (d < best || (d == best && at < centre)) best = d, centre = at;
    }
    Summit s;
    s.column = centre & 0xffff;
    s.row = centre >> 16;
    s.height = h;
    labels.label[static_cast<std::size_t>(label_index(labels, s.column, s.row))] =
        first_summit_label - static_cast<int>(summits.size());
    summits.push_back(s);
  }
  return summits;
}

// The regions, by number in the order they are born: a region is born
// where a post is taken with no neighbour taken before it, or where a
// summit's post is taken. There are about as many as summits, so these
// records stay in the cache while the posts' labels do not.
struct Regions {
  std::vector<int> parent;
  std::vector<int> top;  // at a root: the region's highest summit height, or INT_MIN
  // At a root: its summits at `top` whose prominence is not yet known, as
  // a list through next_waiting (-1 ends it); one list per region, joined
  // in constant time when regions of one height meet.
  std::vector<int> first_waiting, last_waiting;
  std::vector<int> next_waiting;    // by summit
  std::vector<unsigned char> rank;  // at a root: at least the depth of its tree, at most log2 of the regions

  // A new region of its own: with summit `id` waiting at `height`, or
  // (id -1) with no summit yet.
  int born(int height, int id) {
    const int region = static_cast<int>(parent.size());
    parent.push_back(region);
    top.push_back(id < 0 ? INT_MIN : height);
    first_waiting.push_back(id);
    last_waiting.push_back(id);
    rank.push_back(0);
    return region;
  }

  // The region's root, halving the path on the way.
  int root(int r) {
    while (parent[static_cast<std::size_t>(r)] != r) {
      const int grand = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(r)])];
      parent[static_cast<std::size_t>(r)] = grand;
      r = grand;
    }
    return r;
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

// Gives the summits waiting in `region` their key col at label index `at`.
void settle(std::vector<Summit>& summits, const Regions& regions, int region, const HeightField& f,
            const PostLabels& labels, int at) {
  const int column = column_of(labels, at), row = row_of(labels, at);
  for (int id = regions.first_waiting[static_cast<std::size_t>(region)]; id >= 0;
       id = regions.next_waiting[static_cast<std::size_t>(id)]) {
    Summit& s = summits[static_cast<std::size_t>(id)];
    s.prominence = s.height - height_of(f, column, row);
    s.col_column = column;
    s.col_row = row;
    s.col_on_edge = on_edge(f, column, row);
  }
}

// The post at label index `at` merges the regions of its neighbours, or
// starts one.
void merge_at(int at, PostLabels& labels, Regions& regions, std::vector<Summit>& summits, const HeightField& f) {
  int* own = &labels.label[static_cast<std::size_t>(at)];
  int mine = -1;  // the root of the region of the post taken, none yet
  if (*own <= first_summit_label) {
    const int id = first_summit_label - *own;
    mine = regions.born(summits[static_cast<std::size_t>(id)].height, id);
  }
  for (int n = 0; n < 8; ++n) {
    const int neighbour = own[neighbour_rows[n] * labels.stride + neighbour_columns[n]];
    if (neighbour < 0) continue;
    int high = mine, low = regions.root(neighbour);
    if (high < 0) {
      mine = low;
      continue;
    }
    if (high == low) continue;
    if (regions.top[static_cast<std::size_t>(high)] < regions.top[static_cast<std::size_t>(low)])
      std::swap(high, low);
    if (regions.top[static_cast<std::size_t>(high)] == regions.top[static_cast<std::size_t>(low)]) {
      // Equally high: neither is higher ground for the other.
      regions.join_waiting(high, low);
    } else {
      settle(summits, regions, low, f, labels, at);
      regions.first_waiting[static_cast<std::size_t>(low)] = -1;
    }
    mine = regions.unite(high, low);
  }
  *own = mine < 0 ? regions.born(0, -1) : mine;
}

// How many posts of the order ahead of the one taken have their labels
// asked for: enough to cover the memory's latency, few enough that the
// lines are still in the cache when their post comes.
constexpr std::size_t labels_asked_ahead = 16;
}  // namespace

std::vector<Summit> find_summits(const HeightField& f) {
  if (f.heights.empty()) return {};
  PostLabels labels;
  labels.stride = f.nx + 2;
  labels.label.assign(static_cast<std::size_t>(labels.stride) * static_cast<std::size_t>(f.ny + 2), not_taken);
  const TakingOrder order = posts_from_highest(f, labels);
  std::vector<Summit> summits = plateau_summits(f, order, labels);

  // 3. Take the posts one by one; each region joined at a post meets the
  // others there.
  Regions regions;
  regions.next_waiting.assign(summits.size(), -1);
  const int stride = labels.stride;
  const int member_offsets[8] = {-stride - 1, -stride, -stride + 1, -1, 1, stride - 1, stride, stride + 1};
  int* label = labels.label.data();
  const std::size_t posts = order.post.size();
  for (std::size_t k = 0; k < posts; ++k) {
    if (k + labels_asked_ahead < posts) {
      const int ahead = order.post[k + labels_asked_ahead];
      const unsigned char joins = order.joins[k + labels_asked_ahead];
      __builtin_prefetch(label + ahead, 1);
      if (joins < must_merge) {
        __builtin_prefetch(label + ahead + member_offsets[joins]);
      } else {
        __builtin_prefetch(label + ahead - stride - 1);
        __builtin_prefetch(label + ahead - stride + 1);
        __builtin_prefetch(label + ahead + stride - 1);
        __builtin_prefetch(label + ahead + stride + 1);
      }
    }
    const int at = order.post[k];
    const unsigned char joins = order.joins[k];
    if (joins < must_merge) {
      label[at] = label[at + member_offsets[joins]];
    } else {
      merge_at(at, labels, regions, summits, f);
    }
  }

  // 4. The highest summits: above the lowest post, the last one taken.
  const int lowest_post = order.post.back();
  const int last_region = regions.root(labels.label[static_cast<std::size_t>(lowest_post)]);
  settle(summits, regions, last_region, f, labels, lowest_post);
  for (int id = regions.first_waiting[static_cast<std::size_t>(last_region)]; id >= 0;
       id = regions.next_waiting[static_cast<std::size_t>(id)])
    summits[static_cast<std::size_t>(id)].col_on_edge = true;

  std::sort(summits.begin(), summits.end(), [](const Summit& a, const Summit& b) {
    if (a.prominence != b.prominence) return a.prominence > b.prominence;
    if (a.height != b.height) return a.height > b.height;
    if (a.row != b.row) return a.row < b.row;
    return a.column < b.column;
  });
  return summits;
}
