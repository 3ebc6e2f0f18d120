// psout through Ghostscript: every page must render without an error, and
// its lit pixels must agree, within one pixel, with the picture of the same
// view on the screen, turned the quarter turn of the page mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "output/postscript_page.h"
#include "render/direct_renderer.h"
#include "render/hidden_renderer.h"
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
// one-pixel border (lines just off the raster are cut on the screen only)
// and the top 17 rows (the heading scale is text on the screen only).
int disagreements(const std::vector<std::uint8_t>& picture, const Gray& page) {
  int bad = 0;
  for (int y = 17; y < 479; ++y) {
    for (int x = 1; x < 639; ++x) {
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
