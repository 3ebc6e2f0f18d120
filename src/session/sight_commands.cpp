// The commands about what the eye sees: the parsing of their arguments, the
// landmarks and visibility they need, and their console messages.
#include "session/sight_commands.h"

#include <cmath>
#include <string>

#include "output/geotiff_writer.h"
#include "render/visibility_map.h"
#include "session/numbers.h"
#include "session/safe_files.h"
#include "session/session_record.h"
#include "view/map_georeference.h"
#include "view/visibility.h"
#include "view/visibility_sweep.h"

namespace {
const VisibilityRaster& current_visibility(Session& s) {
  Landmarks& l = s.landmarks;
  prepare_field(l, s.map, s.arena);
  const SightPoint eye = eye_point(s.map, s.view);
  // The grid never changes: the same eye and curvature see the same posts.
  if (l.seen_ready && eye.column == l.seen_from.column && eye.row == l.seen_from.row &&
      eye.height == l.seen_from.height && s.view.curvature == l.seen_curvature)
    return l.seen;
  // A large map is swept ray by ray; a map data file's posts each get their
  // own exact line of sight.
  if (s.map.large) {
    compute_visibility_sweep(l.field, eye, l.seen, s.view.curvature);
  } else {
    compute_visibility(l.field, eye, l.seen, s.view.curvature);
  }
  l.seen_ready = true, l.seen_from = eye, l.seen_curvature = s.view.curvature;
  return l.seen;
}
}  // namespace

std::vector<Landmark> current_landmarks(Session& s) {
  prepare_landmarks(s.landmarks, s.map, s.arena);
  return list_landmarks(s.landmarks, s.map, s.transform, eye_point(s.map, s.view), s.view.curvature);
}

void toggle_labels(Session& s) {
  s.landmarks.labels = !s.landmarks.labels;
  console_print(s, s.landmarks.labels ? "labels on\n" : "labels off\n");
}

bool set_min_prominence(Session& s, const char* number) {
  double feet;
  read_real(number, feet);
  if (!std::isfinite(feet) || feet < 0) return false;
  s.landmarks.min_prominence_feet = feet;
  console_printf(s, "summits shown from %.0f feet of prominence\n", feet);
  return true;
}

bool read_named_points(Session& s) {
  std::string refusal;
  const std::string name = typed_file_name(s, 2, refusal);
  if (!refusal.empty()) {
    console_printf(s, "np: %s; no named points read\n", refusal.c_str());
    return true;
  }
  if (name.empty()) return false;
  const File file = open_for_reading(s, name, false);
  if (!file) {
    console_printf(s, "can't open %s, no named points read\n", name.c_str());
    return true;
  }
  std::string messages;
  s.landmarks.named = load_named_points(file.get(), name, messages);
  console_print(s, messages);
  console_printf(s, "%d named points read from %s\n", static_cast<int>(s.landmarks.named.size()), name.c_str());
  return true;
}

bool write_visibility(Session& s) {
  std::string refusal;
  const std::string name = typed_file_name(s, 2, refusal);
  if (!refusal.empty()) {
    console_printf(s, "wv: %s; nothing written\n", refusal.c_str());
    return true;
  }
  if (name.empty()) return false;
  if (s.map.nx <= 0 || s.map.ny <= 0) {
    console_print(s, "the map has no posts to write\n");
    return true;
  }
  // Only a raster of this viewer's, or no file, is replaced; nor may it
  // take the place of a file the run holds open.
  const std::string path = session_path(s, name);
  refusal = output_refusal(path, {s.map_file.get(), s.trail_file.get(), s.ps_file.get()},
                           "GeoTIFF written by this viewer", is_written_geotiff);
  if (!refusal.empty()) {
    console_printf(s, "can't write %s: %s\n", name.c_str(), refusal.c_str());
    return true;
  }
  const VisibilityRaster& raster = current_visibility(s);
  // Made from a map cut short: not written, and the run ends on it.
  if (!map_shortened(s).empty()) return true;
  const MapGeoreference g = map_georeference(s.map, s.transform);
  std::string error;
  if (!write_geotiff(path, raster.nx, raster.ny, raster.visible,
                     {g.epsg, g.west, g.north, g.post_spacing}, error)) {
    console_printf(s, "can't write %s: %s\n", name.c_str(), error.c_str());
    return true;
  }
  long seen = 0;
  for (const unsigned char v : raster.visible) seen += v;
  console_printf(s, "%s: %.1f%% of the map seen, UTM zone %d%s\n", name.c_str(),
                 100.0 * static_cast<double>(seen) / static_cast<double>(raster.visible.size()), g.utm_zone,
                 g.southern ? "S" : "N");
  return true;
}

void draw_map_view(Session& s) {
  const VisibilityRaster& raster = current_visibility(s);
  draw_visibility_map(drawing_records(s), s.landmarks.field, raster, current_landmarks(s));
}
