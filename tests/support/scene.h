// Records filled in code, without a session or its start-up dialogue: a
// grid, a view, a picture and a psout kept in memory. Drawings made in
// recording mode read back as short strings of primitives.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "base/text_sink.h"
#include "output/display.h"
#include "output/plot_device.h"
#include "render/drawing.h"
#include "render/horizon_state.h"
#include "render/scan_lines.h"
#include "render/view_basis.h"
#include "render/view_quadrant.h"
#include "terrain/map_file.h"
#include "terrain/terrain_grid.h"
#include "trails/trail_store.h"
#include "view/view_geometry.h"

// The records a drawing works on, one of each, named as the session names
// them.
struct SceneRecords {
  MapHeader map;
  FarArena arena;
  TerrainGrid grid;
  GridTransform transform;
  ViewGeometry view;
  ViewQuadrant quadrant;
  ScanLines scan;
  ViewBasis basis;
  HorizonClipper clipper;
  PlotDevice plot;
  TrailStore trails;
  Display display;
  i16 trails_present = 0;
  float field_half_width = 0.3f;
};

struct Scene {
  TextLog console;  // what the drawings print
  SceneRecords s;

  // An empty region, psout open for writing in memory, field_half_width 0.3,
  // the plot device drawing on the picture.
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The records as a drawing takes them, printing into console.
  DrawingRecords drawing();

  // An nx x ny grid with column 0 and row 0 at internal (0, 0), posts 3 apart,
  // post (i, k) = height(i, k) map units.
  void grid(int nx, int ny, const std::function<int(int, int)>& height);

  // Eye and target in internal units, and the skip value.
  void look(double view_x, double view_y, double view_z, double target_x, double target_y,
            double target_z, int skip);

  // From here on the plot device writes PostScript with the identity page
  // mapping (page x = screen row, page y = screen column, one point per pixel).
  void record();

  // One page of the view drawn by the renderer, framed as "ps" frames it.
  void write_page(void (*renderer)(const DrawingRecords&));

  // Everything written to psout so far.
  std::string psout();

  // psout as primitives: "M x y" (move), "L x y" (line), "C i" (colour,
  // the palette index whose PostScript colour was written), "S" (stroke),
  // "P" (showpage), separated by blanks.
  std::string drawn();

 private:
  char* psout_bytes = nullptr;  // the memory stream's buffer
  std::size_t psout_size = 0;
  std::FILE* psout_stream = nullptr;
};

// A flat grid of nx x ny posts at height 0 seen from the south, far back and
// high enough for all of it to lie inside the frame.
struct NorthScene : Scene {
  NorthScene(int nx, int ny, int skip);
};
