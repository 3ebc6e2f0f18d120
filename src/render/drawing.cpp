// Begin and end of a drawing, shared by the hidden-line and direct renderers.
#include "render/drawing.h"

#include "output/plot_device.h"
#include "render/heading_scale.h"
#include "render/projection.h"
#include "render/view_quadrant.h"
#include "session/session.h"
#include "trails/trail_drawing.h"

bool begin_drawing(Session& s) {
  plot_forget_end_point(s.plot);
  // Quadrant and basis of this view.
  choose_view_quadrant(s.quadrant, s.view, s.map);
  compute_view_basis(s.basis, s.view);
  // The screen picture (a PostScript page leaves the display alone); console
  // text printed while it is drawn lands in it.
  if (s.plot.to_postscript == 0) {
    display_graphics_mode(s.display);
    s.display.capture_text = true;
  }
  // Terrain in light grey.
  plot_colour(s, 7);
  return !basis_is_degenerate(s.basis);
}

void end_drawing(Session& s) {
  // A view without a direction shows no trails either.
  if (!basis_is_degenerate(s.basis) && s.trails_present == 1) draw_trails(s);
  print_heading_scale(s);
  s.display.capture_text = false;
}
