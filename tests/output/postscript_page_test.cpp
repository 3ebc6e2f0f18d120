// PostScript pages: the exact psout text of small views in the four
// quadrants at skip 0 and 4, and of a view that lies wholly behind the eye.
//
// The expected files live in tests/golden/. After a deliberate change to the
// drawings, regenerate them with
//   RIDGEVIEW_UPDATE_GOLDEN=1 build/postscript_page_test
// and review the difference before committing it.
#include "output/postscript_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "render/direct_renderer.h"
#include "render/hidden_renderer.h"
#include "support/golden.h"
#include "support/scene.h"

namespace {
// Hills and hollows over n x n posts (map units), seen from `offset`
// internal units beyond the centre, 35 units up, looking at the centre.
struct PageScene : Scene {
  PageScene(int n, int skip, double dx, double dy) {
    grid(n, n, [](int i, int k) { return 50 * ((7 * i + 3 * k) % 5) + 20 * i - 15 * k; });
    const double c = 1.5 * (n - 1);
    look(c + dx, c + dy, 35, c, c, 5, skip);
  }
  // A hidden-line page and then a direct page, as "v", "ps", "f", "ps" write them.
  std::string pages() {
    write_page(draw_hidden_view);
    write_page(draw_terrain_direct);
    return psout();
  }
};
}  // namespace

TEST(PostScriptPage, GoldenViews) {
  struct Case {
    const char* name;
    int n, skip;
    double dx, dy;  // eye offset from the centre
  } cases[] = {
      {"north_skip0", 6, 0, 0, -20},  {"east_skip0", 6, 0, -20, 1},  {"south_skip0", 6, 0, 1, 20},
      {"west_skip0", 6, 0, 20, -1},   {"north_skip4", 11, 4, 3, -45}, {"east_skip4", 11, 4, -45, 0},
      {"south_skip4", 11, 4, 0, 45},  {"west_skip4", 11, 4, 45, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageScene scene(c.n, c.skip, c.dx, c.dy);
    const std::string text = scene.pages();
    EXPECT_EQ(text, golden_text(c.name, text));
  }
}

TEST(PostScriptPage, ViewWhollyBehindTheEye) {
  // The eye stands north of the grid and looks farther north: every post is
  // behind it. The hidden-line page holds only the colour line; the direct
  // form has no in-front test, but no post falls into its frame either.
  PageScene scene(6, 0, 0, 25);
  scene.s.view.target_y = scene.s.view.view_y + 30;
  scene.s.view.target_z = 35;
  const std::string text = scene.pages();
  const std::string prolog_end = "0 setlinewidth\n";
  const std::size_t first_page = text.find(prolog_end) + prolog_end.size();
  EXPECT_EQ(text.substr(first_page, 22), ".5 .5 .5 c\nshowpage\n.5");
  EXPECT_EQ(text, golden_text("behind", text));
}

TEST(PostScriptPage, FirstMoveOfAPageIsAlwaysWritten) {
  // Where the page's first move goes, read from a recording of the view.
  PageScene probe(6, 0, 0, -20);
  probe.record();
  draw_hidden_view(probe.drawing());
  const std::string drawn = probe.drawn();
  ASSERT_EQ(drawn.substr(0, 6), "C 7 M ");
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(drawn.c_str() + 6, "%d %d", &x, &y), 2);

  // An earlier drawing ended exactly there: the page still starts its path
  // with a move, so it never begins with a line that has no current point.
  PageScene scene(6, 0, 0, -20);
  scene.s.plot.last_line_x = static_cast<i16>(x);
  scene.s.plot.last_line_y = static_cast<i16>(y);
  scene.s.plot.last_line_known = true;
  scene.write_page(draw_hidden_view);
  const std::string text = scene.psout();
  const std::string page = text.substr(text.find(".5 .5 .5 c\n") + 11);
  EXPECT_EQ(page.substr(page.find('\n') - 2, 3), " m\n") << page.substr(0, 40);
}
