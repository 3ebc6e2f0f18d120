// Trail data file reader: the number scanner and the small state machine
// over its numbers (expect a trail, seek the area, inside, outside). Writes
// only through the trail store and never past the end of the region, and
// notes each trail's start and name in the trail index.
#include "trails/trail_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "terrain/map_file.h"
#include "terrain/terrain_grid.h"
#include "trails/trail_index.h"
#include "trails/trail_store.h"
#include "view/view_geometry.h"

namespace {
constexpr char name_comment[] = " name: ";  // after the ';'
constexpr std::size_t name_comment_size = sizeof name_comment - 1;

// The first bytes of UTF-8 text, at most `size` of them, cut where no
// character is split.
std::string utf8_prefix(const std::string& text, std::size_t size) {
  if (size >= text.size()) return text;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xc0) == 0x80) --size;
  return text.substr(0, size);
}

// A name comment's text after its ';' as a trail's name; any other
// comment leaves the name alone. `comment` holds at most the prefix and
// one byte past the limit.
void take_comment_name(const std::string& comment, std::string& name) {
  if (comment.compare(0, name_comment_size, name_comment) != 0) return;
  std::string text = comment.substr(name_comment_size);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  text = utf8_prefix(text, trail_name_limit);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  name = text;
}
}  // namespace

// Characters are taken without the stream's lock: the viewer has one thread.
i32 read_trail_number(std::FILE* f, i16& trails_present, TextSink& text, std::string* trail_name) {
  // 1.-2. Sign and separators up to the first digit.
  bool negative = false;
  int c = getc_unlocked(f);
  for (;;) {
    if (c == EOF) {
      text.write("error3 trail file bad");
      trails_present = 0;
      return 0;
    }
    if (c >= '0' && c <= '9') break;
    if (c == ';') {
      // The end of the file inside a comment is the end of the file. Of a
      // comment, no more is kept than a name can use.
      std::string comment;
      const std::size_t keep = trail_name ? name_comment_size + trail_name_limit + 1 : 0;
      for (c = getc_unlocked(f); c != '\n' && c != EOF; c = getc_unlocked(f))
        if (comment.size() < keep) comment += static_cast<char>(c);
      if (trail_name) take_comment_name(comment, *trail_name);
      if (c == EOF) continue;
    } else if (c == '-') {
      negative = true;
    }
    c = getc_unlocked(f);
  }
  // 3. The digits, in 32-bit arithmetic that wraps; the character after them
  // is not put back.
  std::uint32_t value = 0;
  while (c >= '0' && c <= '9') {
    value = value * 10u + static_cast<std::uint32_t>(c - '0');
    c = getc_unlocked(f);
  }
  // 4. The sign, two's complement.
  if (negative) value = 0u - value;
  return static_cast<i32>(value);
}

namespace {
// The records the reader works on, for the length of one file.
struct TrailReader {
  std::FILE* file;
  TrailStore& store;
  FarArena& arena;
  const MapHeader& map;
  const GridTransform& transform;
  i16& trails_present;
  TextSink& text;
  TrailIndex* index;         // where each trail starts; nullptr: not kept
  std::string pending_name;  // the name comment before the trail start being read
  i32 next_number() { return read_trail_number(file, trails_present, text, index ? &pending_name : nullptr); }
};

enum class Step { expect_trail, seek, keep, inside, outside, end_of_trail, finish };

// What reading one point of a trail gave.
enum class PointRead { trail_end, stop, inside, outside };

// Appends whole groups of words (a point, a piece's markers): a group that
// does not fit before the end of the region writes nothing and switches
// trails off, so no drawing ever reads a store that was cut short.
bool store_words(TrailReader& r, std::initializer_list<i16> words) {
  if (trail_room(r.arena, r.store) < static_cast<i32>(words.size())) {
    r.text.write("trail data file too large, no trails will be shown.\n");
    r.trails_present = 0;
    return false;
  }
  for (i16 w : words) trail_put(r.arena, r.store, w);
  return true;
}

PointRead read_point(TrailReader& r, double& x, double& y) {
  const i32 lon_number = r.next_number();
  if (lon_number == 2) return PointRead::trail_end;
  if (r.trails_present == 0) return PointRead::stop;
  const double lon = lon_number / 1000000.0;
  const double lat = r.next_number() / 1000000.0;
  lonlat_to_grid(r.transform, lon, lat, x, y);
  // A file that ends inside the pair is noticed only now.
  if (r.trails_present == 0) return PointRead::stop;
  const MapHeader& m = r.map;
  const bool inside = m.area_x_min <= x && x <= m.area_x_max && m.area_y_min <= y && y <= m.area_y_max;
  return inside ? PointRead::inside : PointRead::outside;
}

// A point of the map area: X and Y east and north of the first grid column
// and row, Z the ground under it (map units), as the store words hold them
// (X and Y saturated at 16 bits unless the store is wide).
struct StoredPoint {
  i32 x, y;
  i16 z;
};

StoredPoint locate(const FarArena& arena, const MapHeader& m, double x, double y, bool wide) {
  // A grid without posts (a size that wraps to 0 at 16 bits, under an area
  // that is not empty) has no ground: the point is dropped like one below 1.
  if (m.nx <= 0 || m.ny <= 0) return {0, 0, 0};
  // 1.-2. Snapped to a whole map unit; the cell and the fractions in it.
  const i32 xm = trunc32(10.0 * x + m.x_origin);
  const i32 ym = trunc32(10.0 * y + m.y_origin);
  // The offsets in 64 bits: a header far from its origin cannot overflow them.
  const std::int64_t off_x = static_cast<std::int64_t>(xm) - m.x_first;
  const std::int64_t off_y = static_cast<std::int64_t>(ym) - m.y_first;
  const i32 spacing = m.post_spacing_m;
  const i16 i = wrap16(static_cast<i32>(off_x / spacing));
  const i16 k = wrap16(static_cast<i32>(off_y / spacing));
  const double fx = static_cast<double>(off_x) / spacing - i;
  const double fy = static_cast<double>(off_y) / spacing - k;
  // 3. The four posts. On the east and north edges, and in the strip between
  // the last column or row and those edges, the post beyond the grid is
  // taken as the nearest post of the grid.
  auto post = [&](int column, int row) {
    column = std::clamp(column, 0, m.nx - 1);
    row = std::clamp(row, 0, m.ny - 1);
    return static_cast<double>(grid_get(arena, m, static_cast<i16>(column), static_cast<i16>(row)));
  };
  const double z00 = post(i, k), z10 = post(i + 1, k);
  const double z01 = post(i, k + 1), z11 = post(i + 1, k + 1);
  // 4. Bilinear blend in this order of additions.
  double z = ((1 - fx) * (1 - fy)) * z00 + (fx * (1 - fy)) * z10;
  z = z + ((1 - fx) * fy) * z01;
  z = z + (fx * fy) * z11;
  // 5. Position words relative to the south-west corner of the area.
  if (wide) return {trunc32((x - m.area_x_min) * 10.0), trunc32((y - m.area_y_min) * 10.0), trunc16(z)};
  return {trunc16((x - m.area_x_min) * 10.0), trunc16((y - m.area_y_min) * 10.0), trunc16(z)};
}
}  // namespace

void read_trail_file(std::FILE* f, TrailStore& store, FarArena& arena, const TerrainGrid& grid,
                     const MapHeader& map, const GridTransform& transform, i16& trails_present, TextSink& text,
                     TrailIndex* index) {
  TrailReader r{f, store, arena, map, transform, trails_present, text, index, {}};
  // Set-up: the store begins directly behind the grid.
  text.write("reading trail data file \n");
  store.trail_start = grid.grid_last == 0 ? arena.arena_base : grid.grid_last + 2;
  store.trail_cursor = store.trail_start;
  store.wide = map.large;

  i16 trail_colour = 0;
  double x = 0, y = 0;  // the point in hand, grid plane
  // For the index: the current piece holds a point, and the trail has been
  // off the map since its last one without a new piece being opened.
  bool piece_has_point = false, left_in_piece = false;
  Step step = Step::expect_trail;
  // After a point was read: the step its outcome leads to.
  auto after_point = [](PointRead read, Step on_inside, Step on_outside) {
    switch (read) {
      case PointRead::trail_end: return Step::end_of_trail;
      case PointRead::stop: return Step::finish;
      case PointRead::inside: return on_inside;
      case PointRead::outside: break;
    }
    return on_outside;
  };

  while (step != Step::finish) {
    switch (step) {
      case Step::expect_trail: {
        // Only a name comment between the last trail's end and this start names it.
        r.pending_name.clear();
        const i32 n = r.next_number();
        const i32 first_word = store.trail_cursor;
        if (n == 3) {
          store_words(r, {0});
          step = Step::finish;
        } else if (n != 1) {
          trails_present = 0;
          sink_printf(text, "error1  kk=%ld\n", static_cast<long>(n));
          step = Step::finish;
        } else if (!store_words(r, {1})) {
          step = Step::finish;
        } else {
          if (index) index->trails.push_back({first_word, r.pending_name, {}});
          piece_has_point = left_in_piece = false;
          trail_colour = wrap16(r.next_number());
          step = store_words(r, {trail_colour}) ? Step::seek : Step::finish;
        }
        break;
      }
      case Step::seek: {
        const PointRead read = read_point(r, x, y);
        if (read == PointRead::outside && piece_has_point) left_in_piece = true;
        step = after_point(read, Step::keep, Step::seek);
        break;
      }
      case Step::keep: {
        const StoredPoint p = locate(arena, map, x, y, store.wide);
        // 6. Points on or next to the west and south edges, and ground below
        // 1, are dropped.
        if (p.x < 1 || p.y < 1 || p.z < 1) {
          step = Step::seek;
          break;
        }
        const i32 x_address = store.trail_cursor;
        // An X word of 2 would read as the end of the piece: the point is
        // moved one map unit east. A wide store's low words are never 2.
        const bool stored = store.wide ? store_words(r, {wide_low(p.x), wide_low(p.y), p.z, wide_high(p.x), wide_high(p.y)})
                                       : store_words(r, {static_cast<i16>(p.x == 2 ? 3 : p.x), static_cast<i16>(p.y), p.z});
        if (!stored) {
          step = Step::finish;
          break;
        }
        if (index && left_in_piece) index->trails.back().gaps.push_back(x_address);
        piece_has_point = true;
        left_in_piece = false;
        step = Step::inside;
        break;
      }
      case Step::inside:
        step = after_point(read_point(r, x, y), Step::keep, Step::outside);
        break;
      case Step::outside: {
        const PointRead read = read_point(r, x, y);
        step = after_point(read, Step::keep, Step::outside);
        // Back in the area: close the piece that left and open a new one.
        if (read == PointRead::inside) {
          if (!store_words(r, {2, 1, trail_colour})) step = Step::finish;
          piece_has_point = false;
        }
        break;
      }
      case Step::end_of_trail:
        step = store_words(r, {2}) ? Step::expect_trail : Step::finish;
        break;
      case Step::finish:
        break;
    }
  }
}
