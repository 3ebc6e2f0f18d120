// What the eye of a map's first view sees, as a process of its own, for
// bench/visibility to time against gdal_viewshed: the map loaded as the
// viewer loads it, every post's visibility, the GeoTIFF written.
//   ridgeview_viewshed MAPFILE OUT.tif
#include <cstdio>

#include "loaded_map.h"
#include "output/geotiff_writer.h"
#include "view/map_georeference.h"
#include "view/visibility.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ridgeview_viewshed MAPFILE OUT.tif\n");
    return 2;
  }
  const LoadedMap map(argv[1]);
  if (!map.loaded) {
    std::fprintf(stderr, "ridgeview_viewshed: cannot load %s\n", argv[1]);
    return 1;
  }
  VisibilityRaster raster;
  compute_visibility(map.field, eye_point(map.session.map, map.session.view), raster);
  const MapGeoreference g = map_georeference(map.session.map, map.session.transform);
  std::string error;
  if (!write_geotiff(argv[2], raster.nx, raster.ny, raster.visible, {g.epsg, g.west, g.north, g.post_spacing},
                     error)) {
    std::fprintf(stderr, "ridgeview_viewshed: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
