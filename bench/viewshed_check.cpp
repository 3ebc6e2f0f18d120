// The comparison of our visibility with gdal_viewshed's, for bench/visibility.
//   ridgeview_viewshed_check dem MAPFILE DEM.tif
//     writes the map's posts as a GeoTIFF of heights that gdal_viewshed reads,
//     and prints "X Y HEIGHT": the first eye's place in the map's UTM metres
//     and its height above the post gdal_viewshed will put it on.
//   ridgeview_viewshed_check compare MAPFILE OURS.tif THEIRS.tif PICTURE.png|-
//     checks OURS.tif (the viewer's "wv") against the visibility computed
//     here, and prints how THEIRS.tif agrees with it, from the eye where it
//     is and from the eye moved onto that post; draws the first comparison.
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>

#include "dem_geotiff.h"
#include "loaded_map.h"
#include "view/map_georeference.h"
#include "view/visibility.h"

namespace {
// Holds the eye in two frames: metres for the command line of gdal_viewshed, and posts for our own
// visibility. Both modes build it with first_eye, so the cell behind the height printed by dem is
// the same one compare moves the eye onto.
struct Eye {
  double x = 0, y = 0;        // UTM metres
  int column = 0, row = 0;    // the post whose cell holds the eye, as gdal_viewshed takes it
  SightPoint exact, on_post;  // the eye, and the eye moved onto that post at the same height
};

// View coordinates count tens of metres from the map's origin, hence the factor 10. The
// georeference's west and north are the outer edges of the border cells, half a spacing beyond
// their posts, so plain truncation finds the cell around a post. With posts 30 m apart, an eye 100
// m east of the west edge gives 3.33, so column 3, whose post stands at 105 m.
Eye first_eye(const LoadedMap& map, const MapGeoreference& g) {
  Eye e;
  const MapHeader& m = map.session.map;
  e.exact = eye_point(m, map.session.view);
  e.x = 10 * map.session.view.view_x + m.x_origin;
  e.y = 10 * map.session.view.view_y + m.y_origin;
  e.column = static_cast<int>((e.x - g.west) / g.post_spacing);
  e.row = map.field.ny - 1 - static_cast<int>((g.north - e.y) / g.post_spacing);
  e.on_post = {static_cast<double>(e.column), static_cast<double>(e.row), e.exact.height};
  return e;
}

// Row after row from the north, as GDAL reads a north-up raster.
std::vector<double> read_north_first(const std::string& path, int nx, int ny) {
  // An empty result stands for every failure: a file that does not open, a size other than nx by
  // ny, or a failed read. GDAL converts the band's own type to double, so one reader serves both
  // our file and theirs.
  const Dataset d(static_cast<GDALDataset*>(GDALOpen(path.c_str(), GA_ReadOnly)));
  std::vector<double> values;
  if (!d || d->GetRasterXSize() != nx || d->GetRasterYSize() != ny) return values;
  values.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  if (d->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, nx, ny, values.data(), nx, ny, GDT_Float64, 0, 0) != CE_None)
    values.clear();
  return values;
}

// Bridges the two orders in use: rasters read from files start at the north row, post_index at the
// south row. For 400 x 400 posts, row 399 column 0 gives 0, and row 0 column 5 gives 399 * 400 + 5
// = 159605.
std::size_t north_first(const HeightField& f, int column, int row) {
  return static_cast<std::size_t>(f.ny - 1 - row) * static_cast<std::size_t>(f.nx) + static_cast<std::size_t>(column);
}

int dem(const LoadedMap& map, const MapGeoreference& g, const char* path) {
  const HeightField& f = map.field;
  if (!write_dem_geotiff(f, g, path)) return 1;
  const Eye e = first_eye(map, g);
  // The height is taken relative to the post because gdal_viewshed adds the observer's height to
  // the ground under it; the sum is then the eye's own absolute height.
  std::printf("%.3f %.3f %.3f\n", e.x, e.y, e.exact.height - post_height(f, e.column, e.row));
  return 0;
}

// Posts from the nearest post where `ours` changes (Chebyshev distance).
std::vector<int> boundary_distance(const HeightField& f, const VisibilityRaster& ours) {
  // -1 marks a post not reached yet. If ours is the same everywhere there is no boundary to start
  // from, and every entry stays -1.
  std::vector<int> distance(ours.visible.size(), -1);
  std::deque<int> todo;
  auto at = [&](int c, int r) { return ours.visible[static_cast<std::size_t>(post_index(f, c, r))]; };
  for (int r = 0; r < f.ny; ++r) {
    for (int c = 0; c < f.nx; ++c) {
      // Posts on both sides of a change get distance 0. The range tests come before at() in the
      // condition, so it is not called outside the grid, and the map's edge by itself does not
      // count as a boundary.
      bool edge = false;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
          if (c + dc >= 0 && r + dr >= 0 && c + dc < f.nx && r + dr < f.ny && at(c + dc, r + dr) != at(c, r))
            edge = true;
      if (edge) distance[static_cast<std::size_t>(post_index(f, c, r))] = 0, todo.push_back(post_index(f, c, r));
    }
  }
  // A breadth-first search from all boundary posts at once. The queue yields posts in order of
  // distance, so the first value a post receives is its smallest and is never revised. Stepping to
  // all eight neighbours is what makes the distance Chebyshev.
  while (!todo.empty()) {
    const int p = todo.front();
    todo.pop_front();
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        // Undoes post_index, relying on its layout of row * nx + column.
        const int c = p % f.nx + dc, r = p / f.nx + dr;
        if (c < 0 || r < 0 || c >= f.nx || r >= f.ny) continue;
        int& d = distance[static_cast<std::size_t>(post_index(f, c, r))];
        if (d >= 0) continue;
        d = distance[static_cast<std::size_t>(p)] + 1;
        todo.push_back(post_index(f, c, r));
      }
    }
  }
  return distance;
}

// Prints one table row, whose nine fields must keep the order of the header in compare. The last
// four split the disagreements by distance from our boundary, so they add up to the two "only"
// counts.
void report(const char* what, const HeightField& f, const VisibilityRaster& ours, const std::vector<double>& theirs) {
  const std::vector<int> distance = boundary_distance(f, ours);
  long agree = 0, ours_only = 0, theirs_only = 0, seen = 0, near[4] = {};
  for (int r = 0; r < f.ny; ++r) {
    for (int c = 0; c < f.nx; ++c) {
      const std::size_t p = static_cast<std::size_t>(post_index(f, c, r));
      const bool a = ours.visible[p] != 0, b = theirs[north_first(f, c, r)] != 0;
      seen += a;
      if (a == b) {
        ++agree;
        continue;
      }
      (a ? ours_only : theirs_only) += 1;
      // The last slot gathers distances of 3 and more; the lower bound keeps the -1 of a raster
      // without a boundary from indexing before the array.
      ++near[std::min(std::max(distance[p], 0), 3)];
    }
  }
  const double posts = static_cast<double>(ours.visible.size());
  std::printf("| %s | %.2f %% | %.1f %% | %ld | %ld | %ld | %ld | %ld | %ld |\n", what, 100.0 * static_cast<double>(agree) / posts,
              100.0 * static_cast<double>(seen) / posts, ours_only, theirs_only, near[0], near[1], near[2], near[3]);
}

// Grey hill shading lit from the north-west; posts both see tinted yellow,
// those only we see red, those only gdal_viewshed sees blue; the eye black.
bool picture(const char* path, const HeightField& f, const VisibilityRaster& ours, const std::vector<double>& theirs,
             const Eye& eye) {
  constexpr int scale = 2;
  const int w = f.nx * scale, h = f.ny * scale;
  std::vector<unsigned char> rgb[3];
  for (auto& band : rgb) band.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  const double lx = -1 / std::sqrt(3.0), ly = 1 / std::sqrt(3.0), lz = 1 / std::sqrt(3.0);
  for (int r = 0; r < f.ny; ++r) {
    for (int c = 0; c < f.nx; ++c) {
      auto height = [&](int cc, int rr) {
        return static_cast<double>(post_height(f, std::clamp(cc, 0, f.nx - 1), std::clamp(rr, 0, f.ny - 1)));
      };
      const double dx = (height(c + 1, r) - height(c - 1, r)) / (2 * f.post_spacing);
      const double dy = (height(c, r + 1) - height(c, r - 1)) / (2 * f.post_spacing);
      // Lambert shading: the surface normal (-dx, -dy, 1), normalised, times the light direction.
      // Slopes turned away are cut to 0. Flat ground gives 0.577, a grey of 60 + 170 * 0.577 =
      // 158, and the greys stay within 60 to 230.
      const double shade = std::max(0.0, (-dx * lx - dy * ly + lz) / std::sqrt(1 + dx * dx + dy * dy));
      double colour[3] = {60 + 170 * shade, 60 + 170 * shade, 60 + 170 * shade};
      const bool a = ours.visible[static_cast<std::size_t>(post_index(f, c, r))] != 0;
      const bool b = theirs[north_first(f, c, r)] != 0;
      const double tint[3][3] = {{255, 220, 60}, {230, 30, 30}, {30, 90, 240}};
      const int kind = a && b ? 0 : a ? 1 : b ? 2 : -1;
      // Posts seen by both keep some of the relief under the yellow, while disagreements are
      // painted solid to stand out. On flat ground the yellow's red channel is 0.55 * 158 + 0.45 *
      // 255, about 202.
      const double weight = kind == 0 ? 0.45 : 1.0;
      if (kind >= 0) {
        for (int k = 0; k < 3; ++k) colour[k] = (1 - weight) * colour[k] + weight * tint[kind][k];
      }
      // Comes after the tint so that it overrides it: 5 x 5 posts, 10 x 10 pixels.
      if (std::abs(c - eye.column) <= 2 && std::abs(r - eye.row) <= 2) colour[0] = colour[1] = colour[2] = 0;
      for (int k = 0; k < 3; ++k) {
        for (int sy = 0; sy < scale; ++sy) {
          for (int sx = 0; sx < scale; ++sx) {
            // Turns the rows over so that north is at the top, and spreads each post over scale x
            // scale pixels.
            const std::size_t p = static_cast<std::size_t>((f.ny - 1 - r) * scale + sy) * static_cast<std::size_t>(w) +
                                  static_cast<std::size_t>(c * scale + sx);
            rgb[k][p] = static_cast<unsigned char>(std::lround(colour[k]));
          }
        }
      }
    }
  }
  // GDAL's PNG driver writes only by copying an existing dataset, so the bands are first assembled
  // in memory.
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
  const Dataset d(mem->Create("", w, h, 3, GDT_Byte, nullptr));
  for (int k = 0; k < 3; ++k) {
    if (d->GetRasterBand(k + 1)->RasterIO(GF_Write, 0, 0, w, h, rgb[k].data(), w, h, GDT_Byte, 0, 0) != CE_None)
      return false;
  }
  GDALDriver* png = GetGDALDriverManager()->GetDriverByName("PNG");
  const Dataset out(png->CreateCopy(path, d.get(), false, nullptr, nullptr, nullptr));
  return static_cast<bool>(out);
}

int compare(const LoadedMap& map, const MapGeoreference& g, const char* ours_path, const char* theirs_path,
            const char* picture_path) {
  const HeightField& f = map.field;
  const Eye eye = first_eye(map, g);
  VisibilityRaster ours, ours_on_post;
  compute_visibility(f, eye.exact, ours);
  compute_visibility(f, eye.on_post, ours_on_post);

  const std::vector<double> written = read_north_first(ours_path, f.nx, f.ny);
  const std::vector<double> theirs = read_north_first(theirs_path, f.nx, f.ny);
  if (written.empty() || theirs.empty()) {
    std::fprintf(stderr, "ridgeview_viewshed_check: cannot read %s or %s as %d x %d rasters\n", ours_path,
                 theirs_path, f.nx, f.ny);
    return 1;
  }
  // Our file must match the computed raster exactly before anything is compared with theirs; the
  // first differing post ends the run with status 1 and no table. Equality on doubles is sound
  // here because small whole numbers convert exactly.
  for (int r = 0; r < f.ny; ++r) {
    for (int c = 0; c < f.nx; ++c) {
      if (written[north_first(f, c, r)] != ours.visible[static_cast<std::size_t>(post_index(f, c, r))]) {
        std::fprintf(stderr, "ridgeview_viewshed_check: %s differs from the visibility at post %d,%d\n", ours_path,
                     c, r);
        return 1;
      }
    }
  }
  std::printf("eye at column %.2f, row %.2f, %.1f m; gdal_viewshed's cell: post %d,%d (%d m)\n\n", eye.exact.column,
              eye.exact.row, eye.exact.height, eye.column, eye.row, post_height(f, eye.column, eye.row));
  std::printf("| our eye | posts agreeing | posts we see | only we see | only gdal_viewshed sees | differing, on our "
              "boundary | 1 post from it | 2 posts | 3 or more |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  report("where the view puts it", f, ours, theirs);
  // The same raster of theirs against our view from the post itself, which takes the shift of the
  // eye within its cell out of the differences.
  report("moved onto gdal_viewshed's post", f, ours_on_post, theirs);
  // A failed picture gives status 1, though the table has already been printed by then.
  if (std::strcmp(picture_path, "-") != 0 && !picture(picture_path, f, ours, theirs, eye)) {
    std::fprintf(stderr, "ridgeview_viewshed_check: cannot write %s\n", picture_path);
    return 1;
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  const bool dem_mode = argc == 4 && std::strcmp(argv[1], "dem") == 0;
  const bool compare_mode = argc == 6 && std::strcmp(argv[1], "compare") == 0;
  if (!dem_mode && !compare_mode) {
    std::fprintf(stderr, "usage: ridgeview_viewshed_check dem MAPFILE DEM.tif\n"
                         "       ridgeview_viewshed_check compare MAPFILE OURS.tif THEIRS.tif PICTURE.png|-\n");
    return 2;
  }
  // Has to run before any dataset is opened or driver looked up by name, since GDAL finds no
  // formats until they are registered.
  GDALAllRegister();
  const LoadedMap map(argv[2]);
  if (!map.loaded) {
    std::fprintf(stderr, "ridgeview_viewshed_check: cannot load %s\n", argv[2]);
    return 1;
  }
  const MapGeoreference g = map_georeference(map.session.map, map.session.transform);
  return dem_mode ? dem(map, g, argv[3]) : compare(map, g, argv[3], argv[4], argv[5]);
}
