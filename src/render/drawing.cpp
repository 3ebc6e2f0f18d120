// Begin and end of a drawing, shared by the hidden-line and direct renderers.
#include "render/drawing.h"

#include "output/plot_device.h"
#include "render/heading_scale.h"
#include "render/projection.h"
#include "render/trail_drawing.h"
#include "render/view_quadrant.h"

void begin_frame(PlotDevice& plot) {
  plot_forget_end_point(plot);
  // The screen picture (a page leaves the display alone); console text
  // printed while it is drawn lands in it.
  if (plot.target == PlotTarget::picture) {
    display_graphics_mode(*plot.display);
    plot.display->capture_text = true;
  }
}

void end_frame(PlotDevice& plot) {
  if (plot.display) plot.display->capture_text = false;
}

bool begin_drawing(const DrawingRecords& d) {
  // Quadrant and basis of this view.
  choose_view_quadrant(d.quadrant, d.view, d.map);
  compute_view_basis(d.basis, d.view);
  begin_frame(d.plot);
  // Terrain in light grey.
  plot_colour(d.plot, 7);
  return !basis_is_degenerate(d.basis);
}

void end_drawing(const DrawingRecords& d) {
  // A view without a direction shows no trails either.
  if (!basis_is_degenerate(d.basis) && d.trails_present == 1) draw_trails(d);
  print_heading_scale(d.text, d.view, d.basis, d.field_half_width);
  end_frame(d.plot);
}
