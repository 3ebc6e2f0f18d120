// Trail drawing: the projection of store words, the coverage test of a
// segment, the walk over the store with its errors, and what reaches the
// screen picture and the PostScript page. The view basis and the coverage
// grid are set by hand, as a renderer would leave them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "support/scene.h"
#include "render/trail_drawing.h"
#include "trails/trail_store.h"

namespace {
using Words = std::vector<i16>;

// The store words of a point e internal units from the eye at (1, 1, 1),
// with the map's first column and row 200 and 300 map units from its origin.
Words at(double ex, double ey, double ez) {
  auto word = [](double e) { return static_cast<i16>(std::lround(10 + 10 * e)); };
  return {word(ex), word(ey), word(ez)};
}
// Where they land looking level and due north: A at the centre, B near the
// right edge, C above the centre, D above the screen, E straight behind the
// eye, V at the eye itself (no direction). All but V lie 10 units away.
const Words A = at(0, 10, 0);   // (320, 240)
const Words B = at(3, 10, 0);   // (626, 240)
const Words C = at(0, 10, 1);   // (320, 134)
const Words D = at(0, 10, 3);   // (320, -66)
const Words E = at(0, -10, 0);  // (320, 240)
const Words V = at(0, 0, 0);

Words store_of(std::initializer_list<Words> parts) {
  Words all;
  for (const Words& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The basis as a renderer computes it: forward toward the target, right
// horizontal to its right, up = right x forward, each stored as float.
void set_basis(ViewBasis& b, double fx, double fy, double fz) {
  const double len = std::sqrt(fx * fx + fy * fy + fz * fz);
  for (int k = 0; k < 3; ++k) b.forward[k] = to_float((k == 0 ? fx : k == 1 ? fy : fz) / len);
  const double rx = b.forward[1], ry = -static_cast<double>(b.forward[0]);
  const double rlen = std::sqrt(rx * rx + ry * ry);
  b.right[0] = to_float(rx / rlen);
  b.right[1] = to_float(ry / rlen);
  const double f0 = b.forward[0], f1 = b.forward[1], f2 = b.forward[2];
  const double r0 = b.right[0], r1 = b.right[1];
  b.up[0] = to_float(r1 * f2);
  b.up[1] = to_float(-r0 * f2);
  b.up[2] = to_float(r0 * f1 - r1 * f0);
}

// Records with a trail store, a view level toward the north from (1, 1, 1)
// and the coverage grid filled with one distance.
struct TrailScene : Scene {
  explicit TrailScene(const Words& words = {0}, i16 covered_at = 100) {
    s.map.x_first = 500;
    s.map.x_origin = 300;
    s.map.y_first = 700;
    s.map.y_origin = 400;
    s.view.view_x = 21;  // the word 10 east of the first column
    s.view.view_y = 31;
    s.view.view_z = 1;
    s.field_half_width = to_float(0.3);
    set_basis(s.basis, 0, 1, 0);
    for (auto& column : s.clipper.coverage)
      for (i16& cell : column) cell = covered_at;
    s.trails.trail_start = s.grid.grid_last = s.arena.arena_base + 200;
    s.trails.trail_cursor = s.trails.trail_start;
    for (i16 w : words) trail_put(s.arena, s.trails, w);
    s.trails_present = 1;
  }

  // Switches the plot device to a PostScript page; with scale 1 and no
  // margin the page shows the pixels.
  void to_page(double scale = 1, double offset = 0) {
    s.plot.target = PlotTarget::postscript;
    s.plot.page.scale = scale;
    s.plot.page.offset = offset;
  }
  std::string page() { return psout(); }

  // The page of a unit-scale drawing as primitives: "M x y", "L x y",
  // "C colour" for a colour line, "n" for a stroke.
  std::string primitives() {
    std::istringstream lines(page());
    std::string line, out;
    auto add = [&](const std::string& item) { out += (out.empty() ? "" : " ") + item; };
    const char* colours[][2] = {{".5 .5 .5 c", "7"}, {"0 0 1 c", "9"},  {"0 1 0 c", "10"},
                                {"1 0 0 c", "12"},   {"1 1 0 c", "14"}, {"1 1 1 c", "15"}};
    while (std::getline(lines, line)) {
      double page_x, page_y;
      char op;
      if (line == " n") {
        add("n");
      } else if (std::sscanf(line.c_str(), "%lf %lf %c", &page_x, &page_y, &op) == 3 && (op == 'm' || op == 'l')) {
        add(std::string(op == 'm' ? "M " : "L ") + std::to_string(std::lround(page_y)) + " " +
            std::to_string(std::lround(page_x)));
      } else {
        std::string item = "C ?";
        for (auto& c : colours)
          if (line == c[0]) item = std::string("C ") + c[1];
        add(item);
      }
    }
    return out;
  }
};
}  // namespace

TEST(TrailDrawing, ProjectsStoreWords) {
  struct Case {
    const char* name;
    Words point;
    double forward[3];
    i16 sx, sy, d;
  } cases[] = {
      {"straight ahead", A, {0, 1, 0}, 320, 240, 10},
      {"to the right", B, {0, 1, 0}, 626, 240, 10},
      {"above", C, {0, 1, 0}, 320, 134, 10},
      {"above the screen", D, {0, 1, 0}, 320, -66, 10},
      {"straight behind the eye", E, {0, 1, 0}, 320, 240, 10},
      {"looking east, north is to the left", at(10, 3, 0), {1, 0, 0}, 13, 240, 10},
      {"looking down at 45 degrees", at(0, 10, -10), {0, 1, -1}, 320, 240, 14},
      {"looking down, to the right", at(3, 10, -10), {0, 1, -1}, 541, 240, 14},
      // No direction: the behind markers, off the screen.
      {"at the eye", V, {0, 1, 0}, -12345, 12345, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrailScene scene;
    set_basis(scene.s.basis, c.forward[0], c.forward[1], c.forward[2]);
    const TrailPoint p = project_trail_point(scene.s.map, scene.s.basis, scene.s.view, scene.s.field_half_width, {c.point[0], c.point[1], c.point[2]});
    EXPECT_EQ(p.sx, c.sx);
    EXPECT_EQ(p.sy, c.sy);
    EXPECT_EQ(p.dist, c.d);
  }
}

TEST(TrailDrawing, FarDistancesAreHeldAt32767) {
  TrailScene scene;
  scene.s.view.view_y = -40000;  // 40041 units south of the point
  const TrailPoint p = project_trail_point(scene.s.map, scene.s.basis, scene.s.view, scene.s.field_half_width, {A[0], A[1], A[2]});
  EXPECT_EQ(p.dist, 32767);
}

TEST(TrailDrawing, SegmentCoverageTest) {
  struct Cell {
    int column, row;
    i16 distance;
  };
  struct Case {
    const char* name;
    TrailPoint p0, p1;
    std::vector<Cell> cells;  // on an otherwise uncovered grid
    const char* drawn;
  } cases[] = {
      {"no terrain, both ends far", {100, 100, 50}, {200, 200, 50}, {}, ""},
      {"no terrain, first end nearer than 9", {100, 100, 8}, {200, 200, 50}, {}, "M 100 100 L 200 200"},
      {"no terrain, first end at 9", {100, 100, 9}, {200, 200, 50}, {}, ""},
      {"no terrain, second end at 9", {100, 100, 50}, {200, 200, 9}, {}, "M 100 100 L 200 200"},
      {"no terrain, second end at 10", {100, 100, 50}, {200, 200, 10}, {}, ""},
      {"first end at its cover + 9 is hidden", {100, 100, 50}, {200, 200, 60}, {{12, 12, 41}}, ""},
      {"first end below its cover + 9", {100, 100, 50}, {200, 200, 60}, {{12, 12, 42}}, "M 100 100 L 200 200"},
      {"first end seen through the cell to its right", {101, 100, 50}, {200, 200, 60}, {{13, 12, 42}},
       "M 101 100 L 200 200"},
      {"on a cell boundary there is no cell to the right", {96, 100, 50}, {200, 200, 60}, {{13, 12, 42}}, ""},
      {"second end at its cover + 9 is seen", {100, 100, 60}, {200, 200, 50}, {{25, 25, 41}},
       "M 100 100 L 200 200"},
      {"second end beyond its cover + 9", {100, 100, 60}, {200, 200, 51}, {{25, 25, 41}}, ""},
      {"second end in the cell to its right", {100, 100, 60}, {201, 200, 50}, {{26, 25, 41}},
       "M 100 100 L 201 200"},
      {"other rows do not count", {100, 100, 50}, {200, 200, 60}, {{12, 11, 100}, {12, 13, 100}}, ""},
      {"last column and row", {100, 100, 60}, {639, 479, 50}, {{79, 59, 41}}, "M 100 100 L 639 479"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrailScene scene({0}, 0);
    for (const Cell& cell : c.cells) scene.s.clipper.coverage[cell.column][cell.row] = cell.distance;
    scene.to_page();
    draw_trail_segment(scene.s.clipper, scene.s.plot, c.p0, c.p1);
    EXPECT_EQ(scene.primitives(), c.drawn);
  }
}

TEST(TrailDrawing, WalksTheStore) {
  const std::string error = "There is an error in the trails file\n";
  struct Case {
    const char* name;
    Words store;
    const char* drawn;
    std::string message;
  } cases[] = {
      {"end word only", {0}, "", ""},
      {"one piece", store_of({{1, 9}, A, B, C, {2, 0}}), "C 9 M 320 240 L 626 240 L 320 134", ""},
      {"ends off the screen leave their segments out", store_of({{1, 9}, A, D, C, B, {2, 0}}),
       "C 9 M 320 134 L 626 240", ""},
      {"a point at the eye is not drawn", store_of({{1, 9}, A, V, B, C, {2, 0}}), "C 9 M 626 240 L 320 134", ""},
      {"a point behind the eye lands on the centre", store_of({{1, 9}, B, E, {2, 0}}), "C 9 M 626 240 L 320 240",
       ""},
      {"single point draws nothing but sets its colour", store_of({{1, 9}, A, {2, 0}}), "C 9", ""},
      {"piece without points", store_of({{1, 9, 2}, {1, 10}, A, B, {2, 0}}), "C 9 C 10 M 320 240 L 626 240", ""},
      {"second piece strokes the first", store_of({{1, 9}, A, B, {2}, {1, 12}, B, C, {2, 0}}),
       "C 9 M 320 240 L 626 240 n C 12 M 626 240 L 320 134", ""},
      {"colour PostScript does not map", store_of({{1, 9}, A, {2}, {1, 1}, A, B, {2, 0}}),
       "C 9 M 320 240 L 626 240", ""},
      {"piece start other than 1", {5}, "", error},
      {"colour 16", store_of({{1, 16}, A, B, {2, 0}}), "", error},
      {"colour -1", store_of({{1, -1}, A, B, {2, 0}}), "", error},
      {"0 in the first point", store_of({{1, 9}, {10, 0, 10}, B, {2, 0}}), "C 9", error},
      {"0 in a later point keeps what was drawn", store_of({{1, 9}, A, B, {40, 110, 0}, C, {2, 0}}),
       "C 9 M 320 240 L 626 240", error},
      {"error in a later piece", store_of({{1, 9}, A, B, {2}, {3}}), "C 9 M 320 240 L 626 240", error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrailScene scene(c.store);
    scene.to_page();
    draw_trails(scene.drawing());
    EXPECT_EQ(scene.primitives(), c.drawn);
    EXPECT_EQ(scene.console.output, c.message);
    EXPECT_EQ(scene.s.trails_present, c.message.empty() ? 1 : 0);
  }
}

TEST(TrailDrawing, EveryDrawingReadsTheStoreFromItsStart) {
  TrailScene scene(store_of({{1, 12}, A, B, {2, 0}}));
  scene.to_page();
  draw_trails(scene.drawing());
  plot_forget_end_point(scene.s.plot);
  draw_trails(scene.drawing());
  EXPECT_EQ(scene.primitives(), "C 12 M 320 240 L 626 240 n C 12 M 320 240 L 626 240");
}

TEST(TrailDrawing, PostScriptPageText) {
  TrailScene scene(store_of({{1, 9}, A, B, C, {2}, {1, 12}, B, {2, 0}}));
  scene.to_page(540.0 / 479.0, 36);
  draw_trails(scene.drawing());
  EXPECT_EQ(scene.page(),
            "0 0 1 c\n"
            "306.56 396.75 m\n"
            "306.56 741.72 l\n"
            "187.06 396.75 l\n"
            " n\n"
            "1 0 0 c\n");
}

TEST(TrailDrawing, ScreenPictureShowsOnlyVisibleSegments) {
  struct Case {
    const char* name;
    i16 covered_at;
    std::uint8_t pixel;
  } cases[] = {
      {"terrain farther than the trail", 100, 12},
      {"terrain nearer than the trail", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A and B three times as far: 30 and 31 units away.
    TrailScene scene(store_of({{1, 12}, at(0, 30, 0), at(9, 30, 0), {2, 0}}), c.covered_at);
    display_graphics_mode(scene.s.display);
    draw_trails(scene.drawing());
    EXPECT_EQ(display_pixel(scene.s.display, 450, 240), c.pixel);
    EXPECT_EQ(scene.s.display.colour, 12);
  }
}
