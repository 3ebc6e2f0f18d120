// View labels: landmarks projected as the hidden-line drawing projects its
// posts, laid out in the sky of the drawing, and drawn.
#include "render/view_labels.h"

#include <climits>

#include "output/plot_device.h"
#include "render/projection.h"
#include "render/view_basis.h"
#include "view/view_geometry.h"

std::vector<PlacedLabel> draw_view_labels(const DrawingRecords& d, const std::vector<Landmark>& landmarks) {
  if (basis_is_degenerate(d.basis)) return {};
  const MapHeader& m = d.map;
  std::vector<LabelRequest> requests;
  for (const Landmark& l : landmarks) {
    if (!l.visible) continue;
    // 1. The point in internal units, projected; behind the eye it lands off the screen.
    const double wx = (m.x_first + m.post_spacing_m * l.place.column - m.x_origin) / 10.0;
    const double wy = (m.y_first + m.post_spacing_m * l.place.row - m.y_origin) / 10.0;
    const float x = to_float(wx);
    const float y = to_float(wy);
    const float z = to_float(seen_height(d.view, wx, wy, l.place.height / 10.0));
    const ScreenPoint p = project_point_hidden(d.basis, d.view, d.field_half_width, x, y, z);
    if (p.sx < view_label_frame.left || p.sx > view_label_frame.right || p.sy < view_label_frame.top ||
        p.sy > view_label_frame.bottom)
      continue;
    // 2. Named points first, then by prominence.
    const long rank = l.summit && l.name.empty() ? l.prominence : LONG_MAX / 2 + l.prominence;
    requests.push_back({p.sx, p.sy, landmark_label(l), rank});
  }
  // 3. In the sky the drawing just made left.
  std::vector<PlacedLabel> placed = lay_out_labels(std::move(requests), view_label_frame, d.plot.skyline.top);
  for (const PlacedLabel& l : placed) {
    // Inside the frame: every coordinate fits in 16 bits.
    plot_label(d.plot, static_cast<i16>(l.x), static_cast<i16>(l.y), label_mark_radius,
               static_cast<i16>(l.stem.top), static_cast<i16>(l.text_x), static_cast<i16>(l.text_y), l.text);
  }
  return placed;
}
