// Status display: corners, target, viewpoint, distance and skip, as the
// user sees them before every command.
#include "view/status.h"

#include <cmath>

#include "terrain/map_file.h"
#include "view/view_geometry.h"

i32 target_distance_feet(const ViewGeometry& v) {
  const double dx = v.target_x - v.view_x;
  const double dy = v.target_y - v.view_y;
  const double dz = v.target_z - v.view_z;
  // The positions are in tens of metres and units_per_foot is 0.03048, so 3.06 units apart gives
  // 100.39, cut to 100 feet.
  return trunc32(std::sqrt(dx * dx + dy * dy + dz * dz) / v.units_per_foot);
}

void show_status(TextSink& text, ViewGeometry& v, const GridTransform& t, const MapHeader& m,
                 const FarArena& arena) {
  // This must come first: it may rewrite target_x and target_y, which the ground height below and
  // the distance further down are taken from.
  confine_target(v, t);
  // An empty grid leaves target_z as it was.
  update_target_z(v, m, arena);

  // Shown in single precision, as the values were always printed.
  const auto shown = status_value;
  // The view keeps degrees relative to the map's origins, so each origin is added back for
  // display.
  sink_printf(text, "southwest corner longitude latitude: %.4f %.4f\n",
              shown(v.sw_lon + m.lon_origin), shown(v.sw_lat + m.lat_origin));
  sink_printf(text, "northeast corner longitude latitude: %.4f %.4f\n",
              shown(v.ne_lon + m.lon_origin), shown(v.ne_lat + m.lat_origin));
  sink_printf(text, "target longitude latitude z: %.4f %.4f %.f\n",
              shown(v.target_lon + m.lon_origin), shown(v.target_lat + m.lat_origin),
              shown(v.target_z / v.units_per_foot));
  // view_z is the master value here, so whatever view_z_feet held before is overwritten.
  v.view_z_feet = v.view_z / v.units_per_foot;
  sink_printf(text, "viewpoint longitude latitude z: %.4f %.4f %.f\n",
              shown(v.view_lon + m.lon_origin), shown(v.view_lat + m.lat_origin), v.view_z_feet);

  sink_printf(text, "distance to target= %ld feet   ", static_cast<long>(target_distance_feet(v)));
  sink_printf(text, "skip=%i\n", v.skip);
  text.write("enter q to quit\n");
  text.write("enter a command:");
}
