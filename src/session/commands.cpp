// Command dispatch: compares the first characters of the line, in a fixed
// order, and hands the line to the subsystem that owns the command.
#include "session/commands.h"

#include "output/postscript_page.h"
#include "render/direct_renderer.h"
#include "render/hidden_renderer.h"
#include "session/session.h"
#include "view/movement.h"
#include "view/placement.h"

Continue reject_line(Session& s) {
  console_print(s, "ERROR, try again\n");
  return Continue::top;
}

Continue dispatch(Session& s) {
  const char* c = s.command_line;  // c[0] is position 1
  // 1. Show the status again.
  if (c[0] == 's' && c[1] == 'h') return Continue::top;
  // 2.-4. Place the target or the viewpoint, set the skip.
  if (c[0] == 's' && c[1] == 't') return place_target(s);
  if (c[0] == 's' && c[1] == 'v') return place_viewpoint(s);
  if (c[0] == 's' && c[1] == 'k') return set_skip(s);
  // 5. A PostScript page of the current view.
  if (c[0] == 'p' && c[1] == 's') {
    write_ps_page(s);
    return Continue::top;
  }
  // 6.-7. The drawings; the picture stays up and the next line is read at once.
  if (c[0] == 'f') {
    s.render_mode = 1;
    draw_terrain_direct(s);
    return Continue::read;
  }
  if (c[0] == 'v') {
    s.render_mode = 0;
    draw_hidden_view(s);
    return Continue::read;
  }
  // 8.-12. Move and turn the view, scale its distance.
  if (c[0] == 'm' && c[1] == 't') return move_target(s);
  if (c[0] == 'm' && c[1] == 'v') return move_viewpoint(s);
  if (c[0] == 'r' && c[1] == 't') return turn_target(s);
  if (c[0] == 'r' && c[1] == 'v') return turn_viewpoint(s);
  if (c[0] == 'm' && c[1] == 'd') return scale_distance(s);
  // 13. End the session.
  if (c[0] == 'q') {
    display_text_mode(s.display);
    return Continue::end;
  }
  // 14. Anything else.
  return reject_line(s);
}
