// Plot device: each primitive on the target in use, with the end point
// remembered across targets so a polyline's moves are left out.
#include "output/plot_device.h"

#include "output/display_text.h"

void plot_forget_end_point(PlotDevice& plot) { plot.last_line_known = false; }

void plot_move(PlotDevice& p, i16 x, i16 y) {
  // 1. The pen is already there: the polyline continues.
  if (p.last_line_known && x == p.last_line_x && y == p.last_line_y) return;
  if (p.skyline.recording) p.skyline.pen_x = x, p.skyline.pen_y = y;
  switch (p.target) {
    case PlotTarget::picture: display_move(*p.display, x, y); break;
    case PlotTarget::postscript: ps_move(p.page, x, y); break;
  }
}

void plot_line(PlotDevice& p, i16 x, i16 y) {
  p.last_line_x = x;
  p.last_line_y = y;
  p.last_line_known = true;
  if (p.skyline.recording) skyline_line(p.skyline, x, y);
  switch (p.target) {
    case PlotTarget::picture: display_line(*p.display, x, y); break;
    case PlotTarget::postscript: ps_line(p.page, x, y); break;
  }
}

void plot_colour(PlotDevice& p, i16 colour) {
  switch (p.target) {
    case PlotTarget::picture: display_colour(*p.display, colour); break;
    case PlotTarget::postscript:
      // A stroked path is finished: the next move starts a fresh one.
      if (ps_colour(p.page, colour)) plot_forget_end_point(p);
      break;
  }
}

void plot_label(PlotDevice& p, i16 x, i16 y, int mark_radius, i16 leader_top, i16 text_x, i16 text_y,
                std::string_view text) {
  switch (p.target) {
    case PlotTarget::picture:
      display_label(*p.display, 15, x, y, mark_radius, leader_top, text_x, text_y, text);
      break;
    case PlotTarget::postscript: ps_label(p.page, x, y, mark_radius, leader_top, text_x, text_y, text); break;
  }
}

void plot_pixels(PlotDevice& p, i16 x, i16 y, int width, int height, const std::uint8_t* indices) {
  switch (p.target) {
    case PlotTarget::picture: display_pixels(*p.display, x, y, width, height, indices); break;
    case PlotTarget::postscript: ps_pixels(p.page, x, y, width, height, indices); break;
  }
}
