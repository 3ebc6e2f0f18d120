// The map header of a large map: its edges, size and spacing from the
// large map's header, the first view converted to degrees by the series.
#include "terrain/large_grid.h"

#include "terrain/utm.h"

void load_large_map(MapHeader& m, const LargeMap& large, const std::string& name, TextSink& text) {
  const LargeMapHeader& h = large.header;
  m = MapHeader{};
  // The header's checks keep every edge well inside 32 bits: at most
  // 16,383 gaps of 1,000 m from an easting or northing within 11,000 km.
  m.x_first = h.west_easting;
  m.x_last = h.west_easting + (h.columns - 1) * h.spacing_m;
  m.y_first = h.south_northing;
  m.y_last = h.south_northing + (h.rows - 1) * h.spacing_m;
  m.x_origin = m.x_first;
  m.y_origin = m.y_first;
  m.area_x_max = static_cast<double>(m.x_last - m.x_origin) / 10.0;
  m.area_y_max = static_cast<double>(m.y_last - m.y_origin) / 10.0;
  // At most 16,384 a side: a 16-bit grid size as a map data file's.
  m.nx = static_cast<i16>(h.columns);
  m.ny = static_cast<i16>(h.rows);
  m.post_spacing_m = h.spacing_m;
  m.large = &large;

  // The first view, in the header's places for it.
  double east, north;
  lonlat_of_grid(h, h.target_column, h.target_row, east, north);
  m.coef[16] = -east;
  m.coef[17] = north;
  lonlat_of_grid(h, h.eye_column, h.eye_row, east, north);
  m.coef[18] = -east;
  m.coef[19] = north;
  m.coef[20] = h.eye_height_ft;

  sink_printf(text, "nx=%d   ny=%d\n", m.nx, m.ny);
  sink_printf(text, "reading large map %s\n", name.c_str());
}
