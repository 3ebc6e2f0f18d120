// What every drawing does around its terrain: a view without a direction
// draws none, the screen drawing shows the picture while a page leaves it
// alone, the coverage is the hidden-line drawing's, and text printed while
// the screen is drawn lands in the picture.
#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "output/postscript_page.h"
#include "render/direct_renderer.h"
#include "render/hidden_renderer.h"
#include "render/horizon.h"
#include "render/projection.h"
#include "render/scan_lines.h"
#include "render/view_quadrant.h"
#include "support/scene.h"
#include "support/text_count.h"

TEST(Renderers, ViewsWithoutADirectionDrawNoTerrain) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double vx, vy, vz;
  } cases[] = {
      {"eye on the target", 6, 6, 0},
      {"straight above the target", 6, 6, 100},
      {"straight below the target", 6, 6, -100},
      {"an infinite eye height", 6, -30, inf},
      {"an infinite eye position", -inf, -30, 10},
      {"a NaN eye position", nan, -30, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int mode = 0; mode < 2; ++mode) {
      Scene scene;
      scene.grid(5, 5, [](int i, int k) { return 10 * i + k; });
      scene.look(c.vx, c.vy, c.vz, 6, 6, 0, 0);
      scene.record();
      DrawingRecords d = scene.drawing();
      if (mode == 0) draw_hidden_view(d); else draw_terrain_direct(d);
      EXPECT_EQ(scene.drawn(), "C 7");
      EXPECT_EQ(scene.console.output, std::string(80, ' '));
    }
  }
}

TEST(Renderers, ScreenDrawingShowsThePictureAndPostScriptLeavesItAlone) {
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode == 0 ? "hidden-line" : "direct");
    NorthScene scene(6, 6, 0);
    SceneRecords& s = scene.s;
    DrawingRecords d = scene.drawing();
    s.plot.target = PlotTarget::picture;
    if (mode == 0) draw_hidden_view(d); else draw_terrain_direct(d);
    EXPECT_TRUE(s.display.graphics);
    EXPECT_FALSE(s.display.capture_text);
    const auto lit = std::count_if(s.display.pixels.begin(), s.display.pixels.end(),
                                   [](std::uint8_t p) { return p == 7; });
    EXPECT_GT(lit, 100);
    EXPECT_EQ(scene.psout(), "");

    // A page of the same view: the picture stays as it was.
    const auto before = s.display.pixels;
    scene.record();
    if (mode == 0) draw_hidden_view(d); else draw_terrain_direct(d);
    EXPECT_EQ(s.display.pixels, before);
    EXPECT_FALSE(s.display.capture_text);
    EXPECT_NE(scene.psout(), "");
  }
}

TEST(Renderers, CoverageBelongsToTheHiddenLineDrawing) {
  NorthScene scene(6, 6, 0);
  HorizonClipper& c = scene.s.clipper;
  DrawingRecords d = scene.drawing();
  c.coverage[3][3] = 77;
  draw_terrain_direct(d);  // the trails after "f" test against what "v" left
  EXPECT_EQ(c.coverage[3][3], 77);
  draw_hidden_view(d);     // every hidden-line drawing starts afresh
  EXPECT_EQ(c.coverage[3][3], 0);
  EXPECT_NE(c.coverage[40][59], 0);
}

TEST(Renderers, TextPrintedDuringAScreenDrawingGoesIntoThePicture) {
  // Records, for every piece of console text, whether the display was
  // taking text into the picture at that moment.
  struct CaptureText : TextSink {
    const Display* display = nullptr;
    std::string flags;
    void write(std::string_view) override { flags += display->capture_text ? 'p' : 'c'; }
  } text;
  Scene scene;
  SceneRecords& s = scene.s;
  text.display = &s.display;
  scene.grid(6, 6, [](int, int) { return 0; });
  s.view.view_x = 7.5, s.view.view_y = -300, s.view.view_z = 200;
  s.view.target_x = 7.5, s.view.target_y = 7.5;
  DrawingRecords d{s.map,     s.arena,  s.view,   s.field_half_width, s.quadrant, s.basis,
                   s.scan,    s.clipper, s.trails, s.trails_present, s.plot,  text};

  draw_hidden_view(d);
  draw_terrain_direct(d);
  EXPECT_EQ(text.flags, "pp");  // the two heading scales, in the picture
  EXPECT_FALSE(s.display.capture_text);
  begin_ps_page(s.plot);
  draw_terrain_direct(d);
  end_ps_page(s.plot, text);
  EXPECT_EQ(text.flags, "ppc");  // a page's scale goes to the console only
}
