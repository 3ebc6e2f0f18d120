// Trails in whole sessions: the psout pages of a small view with trails
// after "v" and after "f", a trail partly hidden behind a ridge on the screen
// picture and on the page, and the trails of "f" in a run without any "v".
//
// The expected pages live in tests/golden/. After a deliberate change to the
// drawings, regenerate them with
//   RIDGEVIEW_UPDATE_GOLDEN=1 build/trail_pages_test
// and review the difference before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "support/golden.h"
#include "support/map_fixture.h"
#include "support/session_runner.h"
#include "support/text_count.h"
#include "render/trail_drawing.h"
#include "trails/trail_store.h"

namespace {
// A trail in the internal units of flat_map's grid plane.
struct Trail {
  int colour;
  std::vector<std::pair<double, double>> points;  // (x, y)
};

// The trail data file of the trails: in flat_map's transform one internal
// unit is 1e-4 degrees, that is 100 millionths, longitude counted westward.
std::string trail_file(const std::vector<Trail>& trails) {
  std::string text = "; trails of the test map\n";
  for (const Trail& t : trails) {
    text += "1 " + std::to_string(t.colour) + "\n";
    for (const auto& [x, y] : t.points)
      text += std::to_string(std::lround(-100 * x)) + " " + std::to_string(std::lround(100 * y)) + "\n";
    text += "2\n";
  }
  return text + "3\n";
}

// The eye height of a map in feet, for a height in internal units.
double feet(double internal) { return internal * 10 / 0.3048; }

// A session on the map and trails that samples every post ("sk 0") and
// then runs the typed drawing commands.
struct TrailRun : SessionRun {
  TrailRun(const MapFixture& map, const std::vector<Trail>& trails, std::vector<std::string> typed) {
    folder.write("map", map.bytes());
    folder.write("trails", trail_file(trails));
    typed.insert(typed.begin(), {"map", "trails", "sk 0"});
    typed.emplace_back("q");
    run(typed);
  }

  // The stored pieces, each point placed by the latest drawing's basis.
  struct Piece {
    i16 colour;
    std::vector<TrailPoint> points;
  };
  std::vector<Piece> pieces() {
    TrailStore store = session.trails;
    store.trail_cursor = store.trail_start;
    std::vector<Piece> all;
    while (trail_get(session.arena, store) == 1) {
      Piece piece{trail_get(session.arena, store), {}};
      for (i16 x = trail_get(session.arena, store); x != 2; x = trail_get(session.arena, store)) {
        const i16 y = trail_get(session.arena, store);
        const i16 z = trail_get(session.arena, store);
        piece.points.push_back(project_trail_point(session.map, session.basis, session.view, session.field_half_width, {x, y, z}));
      }
      all.push_back(piece);
    }
    return all;
  }

  // The "m" or "l" line the page holds for a screen point.
  std::string page_line(TrailPoint p, const char* op) const {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %s\n", p.sy * session.plot.page.scale + session.plot.page.offset,
                  p.sx * session.plot.page.scale + session.plot.page.offset, op);
    return text;
  }

  // The pages of psout, each up to and including its "showpage\n".
  std::vector<std::string> pages() const {
    const std::string text = psout();
    std::vector<std::string> all;
    std::size_t begin = text.find("0 setlinewidth\n");
    if (begin == std::string::npos) return all;
    begin += 15;
    for (std::size_t end = text.find("showpage\n", begin); end != std::string::npos;
         begin = end + 9, end = text.find("showpage\n", begin)) {
      all.push_back(text.substr(begin, end + 9 - begin));
    }
    return all;
  }

  // Palette index of a screen pixel, and whether a colour lies within one
  // pixel of a point (a drawn line passes within half a pixel of its course).
  std::uint8_t pixel(int x, int y) const { return display_pixel(session.display, x, y); }
  bool colour_near(double x, double y, std::uint8_t colour) const {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (pixel(cx + dx, cy + dy) == colour) return true;
    return false;
  }
};

// A 21 x 21 map of level ground 100 m high with a ridge 200 m high on rows 8
// and 9 of its western half (columns 0 to 9); the eye stands 30 units south
// of the map and 300 m up, looking north at the centre. The trail runs along
// y = 46 on the ground: its points west of x = 30 lie behind the ridge, its
// points east of it in the open.
MapFixture ridge_map() {
  MapFixture m = flat_map(21, 21, 100);
  for (int i = 0; i <= 9; ++i)
    for (int k = 8; k <= 9; ++k) m.posts[static_cast<std::size_t>(i * 21 + k)] = 200;
  m.coef[20] = feet(30);
  return m;
}
const std::vector<Trail> ridge_trail = {
    {12, {{9, 46}, {14, 46}, {19, 46}, {24, 46}, {36, 46}, {41, 46}, {46, 46}, {51, 46}}}};
constexpr std::size_t first_visible = 4;  // points 0 to 3 lie behind the ridge
}  // namespace

// Three trails over a small hilly map, drawn by "v", put on a page, drawn by
// "f" (against the coverage "v" left) and put on a page.
TEST(TrailPages, GoldenPagesAfterHiddenLineAndDirectDrawings) {
  MapFixture map = flat_map(8, 8, 100);
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 8; ++k)
      map.posts[static_cast<std::size_t>(i * 8 + k)] = static_cast<std::int16_t>(120 + 12 * k + 30 * ((i + 2 * k) % 3));
  map.coef[19] = -1e-4 * 35;  // the eye 35 units south of row 0,
  map.coef[20] = feet(40);     // 400 m up
  const std::vector<Trail> trails = {
      {12, {{3, 4}, {7, 9}, {12, 13}, {16, 18}}},
      {9, {{18, 5}, {13, 10}, {9, 16}}},
      {1, {{5, 17}, {10, 19}, {15, 20}}},  // no PostScript colour: drawn in the one before
  };
  TrailRun r(map, trails, {"v", "ps", "f", "ps"});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.session.trails_present, 1);
  const std::string text = r.psout();
  const std::vector<std::string> pages = r.pages();
  ASSERT_EQ(pages.size(), 2u);
  for (std::size_t n = 0; n < pages.size(); ++n) {
    SCOPED_TRACE(n == 0 ? "hidden-line page" : "direct page");
    const std::string& page = pages[n];
    // Each trail colour starts a path of its own: what is pending is stroked first.
    EXPECT_EQ(occurrences(page, " n\n1 0 0 c\n"), 1u);
    EXPECT_EQ(occurrences(page, " n\n0 0 1 c\n"), 1u);
    EXPECT_EQ(occurrences(page, ".5 .5 .5 c\n"), 1u);
    EXPECT_EQ(occurrences(page, " c\n"), 3u);  // colour 1 writes none
  }
  EXPECT_EQ(text, golden_text("trails", text));
}

TEST(TrailPages, RidgeHidesPartOfATrailOnTheScreenAndOnThePage) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;  // a page, then the screen picture
  } cases[] = {
      {"hidden-line", {"v", "ps", "v"}},
      // "f" tests the trail against the coverage the "v" left.
      {"direct after a hidden-line drawing", {"v", "f", "ps", "f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrailRun r(ridge_map(), ridge_trail, c.typed);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.session.trails_present, 1);
    EXPECT_EQ(r.console.output.find("There is an error"), std::string::npos);
    const auto pieces = r.pieces();
    ASSERT_EQ(pieces.size(), 1u);
    const std::vector<TrailPoint>& p = pieces[0].points;
    ASSERT_EQ(p.size(), ridge_trail[0].points.size());
    for (const TrailPoint& q : p) {
      ASSERT_TRUE(q.sx >= 0 && q.sx <= 639 && q.sy >= 0 && q.sy <= 479) << q.sx << " " << q.sy;
    }

    // The screen: no trail colour along the segments between hidden points;
    // the trail colour along every segment with a visible end.
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
      SCOPED_TRACE(k);
      const bool visible = k + 1 >= first_visible;
      for (int step = 1; step < 10; ++step) {
        const double t = step / 10.0;
        const double x = p[k].sx + t * (p[k + 1].sx - p[k].sx), y = p[k].sy + t * (p[k + 1].sy - p[k].sy);
        EXPECT_EQ(r.colour_near(x, y, 12), visible) << x << " " << y;
      }
    }
    for (std::size_t k = first_visible - 1; k < p.size(); ++k) EXPECT_EQ(r.pixel(p[k].sx, p[k].sy), 12) << k;

    // The page: after the trail colour, one polyline from the last hidden
    // point through the visible ones, and nothing for the hidden part.
    const auto pages = r.pages();
    ASSERT_EQ(pages.size(), 1u);
    const std::size_t trail_at = pages[0].find(" n\n1 0 0 c\n");
    ASSERT_NE(trail_at, std::string::npos);
    std::string expected = " n\n1 0 0 c\n" + r.page_line(p[first_visible - 1], "m");
    for (std::size_t k = first_visible; k < p.size(); ++k) expected += r.page_line(p[k], "l");
    EXPECT_EQ(pages[0].substr(trail_at), expected + " n showpage\n");
  }
}

TEST(TrailPages, DirectDrawingWithoutAnyHiddenLineDrawingShowsPracticallyNoTrail) {
  TrailRun r(ridge_map(), ridge_trail, {"f", "ps", "f"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.session.trails_present, 1);
  EXPECT_EQ(r.console.output.find("There is an error"), std::string::npos);
  for (const auto& column : r.session.clipper.coverage)
    for (i16 cell : column) ASSERT_EQ(cell, 0);
  // Every point lies on the screen and farther than 9 units: with nothing
  // covering it, no segment passes the test.
  const auto pieces = r.pieces();
  ASSERT_EQ(pieces.size(), 1u);
  for (const TrailPoint& q : pieces[0].points) {
    ASSERT_TRUE(q.sx >= 0 && q.sx <= 639 && q.sy >= 0 && q.sy <= 479);
    ASSERT_GT(q.dist, 9);
  }
  const auto lit = std::count(r.session.display.pixels.begin(), r.session.display.pixels.end(), 12);
  EXPECT_EQ(lit, 0);
  EXPECT_GT(std::count(r.session.display.pixels.begin(), r.session.display.pixels.end(), 7), 1000);
  // The page still sets the trail colour, but draws nothing in it.
  const auto pages = r.pages();
  ASSERT_EQ(pages.size(), 1u);
  const std::string tail = " n\n1 0 0 c\nshowpage\n";
  ASSERT_GE(pages[0].size(), tail.size());
  EXPECT_EQ(pages[0].substr(pages[0].size() - tail.size()), tail);
}
