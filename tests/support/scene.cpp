/*
 * Fills in by hand the records a drawing needs and gives back what was drawn. A test sets the grid
 * and the view, calls record to turn the plot device to PostScript, then lets write_page frame a
 * renderer's output. The text collects in a memory stream owned by the scene, which can be read
 * raw or as short primitives.
 */
#include "support/scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "output/display.h"
#include "output/postscript_page.h"

Scene::Scene() {
  init_arena(s.arena);
  psout_stream = open_memstream(&psout_bytes, &psout_size);
  // The plot device points at this object's own stream and display, which is why a Scene cannot be
  // copied.
  s.plot.page.file = psout_stream;
  s.plot.display = &s.display;
}

Scene::~Scene() {
  // Closing comes first: it still updates the buffer, which only then may be freed.
  std::fclose(psout_stream);
  std::free(psout_bytes);
}

DrawingRecords Scene::drawing() {
  return DrawingRecords{s.map,     s.arena,  s.view,           s.field_half_width, s.quadrant, s.basis,
                        s.scan,    s.clipper, s.trails, s.trails_present, s.plot,  console};
}

void Scene::grid(int nx, int ny, const std::function<int(int, int)>& height) {
  // The sizes are set before the posts, since grid_put is handed the map. 5 columns give x_last =
  // 120.
  s.map.nx = static_cast<i16>(nx);
  s.map.ny = static_cast<i16>(ny);
  s.map.x_last = 30 * (nx - 1);
  s.map.y_last = 30 * (ny - 1);
  for (int i = 0; i < nx; ++i) {
    for (int k = 0; k < ny; ++k) {
      grid_put(s.arena, s.grid, s.map, static_cast<i16>(i), static_cast<i16>(k), static_cast<i16>(height(i, k)));
    }
  }
}

void Scene::look(double view_x, double view_y, double view_z, double target_x, double target_y,
                 double target_z, int skip) {
  ViewGeometry& v = s.view;
  v.view_x = view_x, v.view_y = view_y, v.view_z = view_z;
  v.target_x = target_x, v.target_y = target_y, v.target_z = target_z;
  v.skip = static_cast<i16>(skip);
  v.step = static_cast<i16>(skip + 1);
}

void Scene::record() {
  s.plot.target = PlotTarget::postscript;
  s.plot.page.scale = 1.0;
  s.plot.page.offset = 0.0;
}

void Scene::write_page(void (*renderer)(const DrawingRecords&)) {
  begin_ps_page(s.plot);
  renderer(drawing());
  end_ps_page(s.plot, console);
}

std::string Scene::psout() {
  // The buffer and its size are current only after a flush, and later writes may move the buffer,
  // so a copy is returned.
  std::fflush(psout_stream);
  return std::string(psout_bytes, psout_size);
}

std::string Scene::drawn() {
  static const struct {
    const char* line;
    const char* index;
  } colours[] = {{".5 .5 .5 c", "7"}, {"0 0 1 c", "9"},  {"0 1 0 c", "10"},
                 {"1 0 0 c", "12"},   {"1 1 0 c", "14"}, {"1 1 1 c", "15"}};
  std::istringstream in(psout());
  std::string line, out;
  auto add = [&out](const std::string& piece) { out += (out.empty() ? "" : " ") + piece; };
  while (std::getline(in, line)) {
    // " n " at the end of a page shares its line with showpage.
    if (line.rfind(" n ", 0) == 0 && line.size() > 3) {
      add("S");
      // " n showpage" becomes "showpage" and so yields "S P".
      line = line.substr(3);
    }
    if (line == " n") { add("S"); continue; }
    if (line == "showpage") { add("P"); continue; }
    double page_x, page_y;
    char op;
    // Colour lines parse as well, "1 0 0 c" with op '0', so the letter must be tested.
    if (std::sscanf(line.c_str(), "%lf %lf %c", &page_x, &page_y, &op) == 3 && (op == 'm' || op == 'l')) {
      char piece[64];
      // Page x is the screen row, so the two are swapped: "120.00 40.00 m" reads "M 40 120".
      std::snprintf(piece, sizeof piece, "%c %g %g", op == 'm' ? 'M' : 'L', page_y, page_x);
      add(piece);
      continue;
    }
    bool known = false;
    for (const auto& c : colours) {
      if (line == c.line) { add(std::string("C ") + c.index); known = true; }
    }
    // An unknown line stays visible, so a comparison fails on it.
    if (!known) add("?" + line);
  }
  return out;
}

NorthScene::NorthScene(int nx, int ny, int skip) {
  grid(nx, ny, [](int, int) { return 0; });
  // Posts are 3 apart: 11 columns span 0 to 30, with the middle at 15. Eye and target share it, so
  // the view is due north.
  const double mid = 1.5 * (nx - 1);
  look(mid, -300, 200, mid, 1.5 * (ny - 1), 0, skip);
  record();
}
