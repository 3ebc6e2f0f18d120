// PostScript page: the five-line prolog and the page mapping once per run,
// then per page a final stroke and showpage around the caller's drawing.
#include "output/postscript_page.h"

#include "base/screen.h"

void begin_ps_page(PlotDevice& p) {
  PsStream& ps = p.page;
  // The drawing goes to the page.
  p.target = PlotTarget::postscript;
  // What psout holds now is what a page that cannot be written is cut back
  // to, its prolog included.
  ps_begin_page(ps);
  // The prolog and the mapping before the first page: the 480 screen rows
  // fill the 8.5-inch width less two half-inch margins.
  ps.pages_begun = wrap16(ps.pages_begun + 1);
  if (ps.pages_begun == 1) {
    ps_write(ps,
             "%!PS-Adobe-2.0\n"
             "/Helvetica findfont 8 scalefont setfont\n"
             "/m {moveto} def  /l {lineto} def\n"
             "/c {setrgbcolor} def /n {stroke newpath} def\n"
             "0 setlinewidth\n");
    ps.offset = 36.0;
    ps.scale = (8.5 * 72.0 + (-2.0) * ps.offset) / frame_last_row;
  }
  // A fresh path, and no end point to continue from.
  ps.pending_segments = 0;
  plot_forget_end_point(p);
}

void end_ps_page(PlotDevice& p, TextSink& text) {
  PsStream& ps = p.page;
  // The last strokes, then the page.
  if (ps.pending_segments > 0) ps_write(ps, " n ");
  ps_write(ps, "showpage\n");
  // The page reaches the disk, or psout loses it whole and the console says
  // so; a first page lost with its prolog leaves the prolog to the next one.
  if (!ps_end_page(ps, text) && ps.pages_begun == 1) ps.pages_begun = 0;
  // Drawings go to the picture again.
  p.target = PlotTarget::picture;
}
