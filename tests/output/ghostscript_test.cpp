// psout through Ghostscript: every page must render without an error, and
// its lit pixels must agree, within one pixel, with the picture of the same
// view on the screen, turned the quarter turn of the page mapping; labels'
// texts where the screen has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "output/postscript_page.h"
#include "render/direct_renderer.h"
#include "render/hidden_renderer.h"
#include "render/view_labels.h"
#include "session/sight_commands.h"
#include "support/example_session.h"
#include "support/scene.h"
#include "support/session_runner.h"

namespace {
struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // row after row, 255 = white paper
};

// A binary PGM ("P5") as Ghostscript's pgmraw device writes it.
bool read_pgm(const std::string& bytes, Gray& g) {
  std::size_t at = 0;
  std::vector<int> fields;
  if (bytes.compare(0, 2, "P5") != 0) return false;
  at = 2;
  while (fields.size() < 3 && at < bytes.size()) {
    if (std::isspace(static_cast<unsigned char>(bytes[at]))) { ++at; continue; }
    if (bytes[at] == '#') { at = bytes.find('\n', at); continue; }
    std::size_t end = at;
    while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end]))) ++end;
    fields.push_back(std::stoi(bytes.substr(at, end - at)));
    at = end;
  }
  if (fields.size() < 3) return false;
  ++at;  // the single blank after the maximum value
  g.width = fields[0], g.height = fields[1];
  if (bytes.size() < at + static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height)) return false;
  g.pixels.assign(bytes.begin() + static_cast<long>(at), bytes.end());
  return true;
}

// The page is rendered at 72 / ps_scale dots per inch, so one screen pixel
// is one device pixel. Screen row y lies at page x 36 + y points, that is
// device column y + 31 (36 points are 31.93 pixels); screen column x lies
// at page y 36 + x, counted from the bottom: device row (height - 1) - (x + 31).
constexpr double resolution = 72.0 * 479.0 / 540.0;
constexpr int margin = 31;

bool screen_lit(const std::vector<std::uint8_t>& picture, int x, int y) {
  return x >= 0 && x < 640 && y >= 0 && y < 480 && picture[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)] != 0;
}

bool page_lit(const Gray& g, int x, int y) {
  const int col = y + margin, row = g.height - 1 - (x + margin);
  return col >= 0 && col < g.width && row >= 0 && row < g.height &&
         g.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(col)] < 255;
}

template <typename Lit>
bool lit_near(Lit lit, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (lit(x + dx, y + dy)) return true;
    }
  }
  return false;
}

// Pixels off by more than one pixel, both ways, over the screen less a
// one-pixel border (lines just off the raster are cut on the screen only),
// the top 17 rows (the heading scale is text on the screen only) and the
// boxes left out (text in the screen's font and in Courier).
int disagreements(const std::vector<std::uint8_t>& picture, const Gray& page,
                  const std::vector<LabelBox>& left_out = {}) {
  int bad = 0;
  for (int y = 17; y < 479; ++y) {
    for (int x = 1; x < 639; ++x) {
      if (std::any_of(left_out.begin(), left_out.end(), [&](const LabelBox& b) {
            return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
          }))
        continue;
      if (screen_lit(picture, x, y) && !lit_near([&](int a, int b) { return page_lit(page, a, b); }, x, y)) ++bad;
      if (page_lit(page, x, y) && !lit_near([&](int a, int b) { return screen_lit(picture, a, b); }, x, y)) ++bad;
    }
  }
  return bad;
}
}  // namespace

TEST(Ghostscript, PagesRenderAndMatchTheScreen) {
  ASSERT_EQ(std::system("command -v gs >/dev/null 2>&1"), 0) << "Ghostscript missing: run scripts/deps test";
  Scene scene;
  SceneRecords& s = scene.s;
  const int n = 40;
  scene.grid(n, n, [](int i, int k) {
    return static_cast<int>(500 + 300 * std::sin(i * 0.15) * std::cos(k * 0.2) + 4 * i);
  });
  const double c = 1.5 * (n - 1);
  struct View {
    const char* name;
    double dx, dy, z;
    i16 mode;
  } views[] = {
      {"north, hidden-line", 2, -90, 150, 0}, {"north, direct", 2, -90, 150, 1},
      {"east, hidden-line", -90, 5, 150, 0},  {"east, direct", -90, 5, 150, 1},
      {"south, hidden-line", -3, 90, 120, 0}, {"south, direct", -3, 90, 120, 1},
      {"west, hidden-line", 90, -4, 120, 0},  {"west, direct", 90, -4, 120, 1},
      {"straight above: nothing drawn", 0, 0, 150, 0},
  };
  std::vector<std::vector<std::uint8_t>> pictures;
  for (const View& v : views) {
    scene.look(c + v.dx, c + v.dy, v.z, c, c, 50, 1);
    void (*renderer)(const DrawingRecords&) = v.mode == 0 ? draw_hidden_view : draw_terrain_direct;
    renderer(scene.drawing());
    pictures.push_back(s.display.pixels);
    scene.write_page(renderer);
  }
  ScratchFolder folder;  // Ghostscript reads psout from a file
  folder.write("psout", scene.psout());

  char command[512];
  std::snprintf(command, sizeof command,
                "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -sPAPERSIZE=letter -dFIXEDMEDIA "
                "-r%.6f -sOutputFile=%s/page%%d.pgm %s/psout >%s/gs.log 2>&1",
                resolution, folder.path.c_str(), folder.path.c_str(), folder.path.c_str());
  EXPECT_EQ(std::system(command), 0);
  EXPECT_EQ(folder.read("gs.log"), "");  // no error or warning on any page

  for (std::size_t k = 0; k < std::size(views); ++k) {
    SCOPED_TRACE(views[k].name);
    Gray page;
    ASSERT_TRUE(read_pgm(folder.read("page" + std::to_string(k + 1) + ".pgm"), page));
    EXPECT_EQ(disagreements(pictures[k], page), 0);
    long lit = 0;
    for (unsigned char p : page.pixels) lit += p < 255;
    if (k + 1 < std::size(views)) {
      EXPECT_GT(lit, 1000);
    } else {
      EXPECT_EQ(lit, 0);
    }
  }
  EXPECT_FALSE(folder.exists("page" + std::to_string(std::size(views) + 1) + ".pgm"));
}

TEST(Ghostscript, LabelledPagesPutEachLabelWhereTheScreenHasIt) {
  ASSERT_EQ(std::system("command -v gs >/dev/null 2>&1"), 0) << "Ghostscript missing: run scripts/deps test";
  ExampleSession e(RIDGEVIEW_SOURCE_DIR);
  e.feed("pr 0");
  e.feed("lb");
  struct View {
    const char* name;
    std::vector<const char*> lines;  // the drawing last
  } views[] = {
      {"the first view, hidden-line", {"v"}},
      {"turned left, wire frame", {"rtl", "rtl", "rtl", "f"}},
  };
  std::vector<std::vector<std::uint8_t>> pictures;
  std::vector<std::vector<PlacedLabel>> labels;
  for (const View& v : views) {
    for (const char* line : v.lines) e.feed(line);
    pictures.push_back(e.s.display.pixels);
    labels.push_back(draw_view_labels(drawing_records(e.s), current_landmarks(e.s)));
    e.feed("ps");
  }
  char command[512];
  std::snprintf(command, sizeof command,
                "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -sPAPERSIZE=letter -dFIXEDMEDIA "
                "-r%.6f -sOutputFile=%s/page%%d.pgm %s >%s/gs.log 2>&1",
                resolution, e.folder.path.c_str(), e.folder.file("psout").c_str(), e.folder.path.c_str());
  EXPECT_EQ(std::system(command), 0);
  EXPECT_EQ(e.folder.read("gs.log"), "");

  for (std::size_t k = 0; k < std::size(views); ++k) {
    SCOPED_TRACE(views[k].name);
    Gray page;
    ASSERT_TRUE(read_pgm(e.folder.read("page" + std::to_string(k + 1) + ".pgm"), page));
    ASSERT_GT(labels[k].size(), 4u);
    // The texts, a little grown: Courier's strokes reach a pixel or two past
    // the screen font's cells.
    std::vector<LabelBox> texts;
    for (const PlacedLabel& l : labels[k]) texts.push_back(grown(l.box, 2, 2));
    // Lines, marks and leaders agree; so does all that lies outside the texts.
    EXPECT_EQ(disagreements(pictures[k], page, texts), 0);
    for (const PlacedLabel& l : labels[k]) {
      SCOPED_TRACE(l.text);
      int on_screen = 0, on_page = 0;
      for (int y = l.box.top; y <= l.box.bottom; ++y) {
        for (int x = l.box.left; x <= l.box.right; ++x) {
          on_screen += screen_lit(pictures[k], x, y);
          on_page += page_lit(page, x, y);
        }
      }
      // About as much ink in the same cells: a character's strokes or so.
      EXPECT_GT(on_screen, 10 * static_cast<int>(l.text.size()));
      EXPECT_GT(on_page, 5 * static_cast<int>(l.text.size()));
      EXPECT_LT(on_page, 2 * on_screen + 200);
    }
  }
}
