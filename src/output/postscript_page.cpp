// PostScript page: the five-line prolog and the page mapping once per run,
// then per page the drawing, a final stroke and showpage.
#include "output/postscript_page.h"

#include "output/plot_device.h"
#include "render/direct_renderer.h"
#include "render/hidden_renderer.h"
#include "session/safe_files.h"
#include "session/session.h"

void write_ps_page(Session& s) {
  PlotDevice& p = s.plot;
  // 1.
  p.to_postscript = 1;
  // What psout holds now is what a page that cannot be written is cut back
  // to, its prolog included.
  ps_begin_page(s);
  // 2. The prolog and the mapping before the first page: the 480 screen rows
  // fill the 8.5-inch width less two half-inch margins.
  s.ps_page_count = wrap16(s.ps_page_count + 1);
  if (s.ps_page_count == 1) {
    ps_write(s,
             "%!PS-Adobe-2.0\n"
             "/Helvetica findfont 8 scalefont setfont\n"
             "/m {moveto} def  /l {lineto} def\n"
             "/c {setrgbcolor} def /n {stroke newpath} def\n"
             "0 setlinewidth\n");
    p.ps_offset = 36.0;
    p.ps_scale = (8.5 * 72.0 + (-2.0) * p.ps_offset) / 479.0;
  }
  // 3. A fresh path, and no end point to continue from.
  p.ps_pending_segments = 0;
  plot_forget_end_point(p);
  // 4. The renderer of the latest drawing command.
  if (s.render_mode == 0) {
    draw_hidden_view(s);
  } else if (s.render_mode == 1) {
    draw_terrain_direct(s);
  }
  // 5.-6.
  if (p.ps_pending_segments > 0) ps_write(s, " n ");
  ps_write(s, "showpage\n");
  // The page reaches the disk, or psout loses it whole and the console says
  // so; a first page lost with its prolog leaves the prolog to the next one.
  if (!ps_end_page(s) && s.ps_page_count == 1) s.ps_page_count = 0;
  check_psout_in_place(s);
  // 7.
  p.to_postscript = 0;
}
