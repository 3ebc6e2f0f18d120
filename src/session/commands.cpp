// Command dispatch: compares the first characters of the line, in a fixed
// order, reads the command's number, and hands both to the subsystem that
// owns the command. A line that no command takes is answered in one place.
#include "session/commands.h"

#include "output/postscript_page.h"
#include "render/direct_renderer.h"
#include "render/hidden_renderer.h"
#include "render/view_labels.h"
#include "session/horizon_commands.h"
#include "session/numbers.h"
#include "session/profile_commands.h"
#include "session/safe_files.h"
#include "session/session_record.h"
#include "session/sight_commands.h"
#include "view/movement.h"
#include "view/placement.h"

namespace {
// "ERROR, try again\n": the line is not a command.
Continue reject_line(Session& s) {
  console_print(s, "ERROR, try again\n");
  return Continue::top;
}

Continue applied_or_rejected(Session& s, bool applied) { return applied ? Continue::top : reject_line(s); }

// "stla", "stlo", "svla", "svlo" (absolute degrees) and "svz" (feet).
bool place(Session& s, ViewPoint which) {
  const char* c = s.command_line;  // c[0] is position 1
  double value;
  if (c[2] == 'l') {
    if (c[3] != 'a' && c[3] != 'o') return false;
    read_real(c + 4, value);
    const bool placed = c[3] == 'a'
                            ? place_point(s.view, s.transform, which, Coordinate::latitude, value - s.map.lat_origin)
                            : place_point(s.view, s.transform, which, Coordinate::longitude, value - s.map.lon_origin);
    if (!placed)
      console_printf(s, "that place is on the far side of the globe from the map's UTM zone %d; the %s stays where it was\n",
                     s.map.large->header.zone, which == ViewPoint::target ? "target" : "viewpoint");
    return true;
  }
  if (which == ViewPoint::viewpoint && c[2] == 'z') {
    read_real(c + 3, value);
    set_eye_height(s.view, value);
    return true;
  }
  return false;
}

// "mtf", "mtb", "mtr", "mtl" and "mvf" ... "mvl", "mvu", "mvd": feet typed
// from position 4. The target has no height of its own to move.
bool move(Session& s, ViewPoint which) {
  Move way;
  switch (s.command_line[2]) {
    case 'f': way = Move::forward; break;
    case 'b': way = Move::back; break;
    case 'r': way = Move::right; break;
    case 'l': way = Move::left; break;
    case 'u': way = Move::up; break;
    case 'd': way = Move::down; break;
    default: return false;
  }
  if (which == ViewPoint::target && (way == Move::up || way == Move::down)) return false;
  double feet;
  read_real(s.command_line + 3, feet);
  return move_point(s.view, s.transform, which, way, feet);
}

// "rtl", "rtr": the target about the viewpoint, so "rtl" swings the line of
// sight to the left (counter-clockwise). "rvl", "rvr": the viewpoint about
// the target; "rvl" steps the viewer to the left around it, which carries
// the viewpoint clockwise.
bool turn(Session& s, ViewPoint which) {
  const char way = s.command_line[2];
  if (way != 'l' && way != 'r') return false;
  const char clockwise_letter = which == ViewPoint::target ? 'r' : 'l';
  turn_point(s.view, s.transform, which, way == clockwise_letter);
  return true;
}
}  // namespace

void draw_current_view(Session& s) {
  DrawingRecords d = drawing_records(s);
  if (s.render_mode == RenderMode::visibility_map) {
    draw_map_view(s);
    return;
  }
  if (s.render_mode == RenderMode::panorama) {
    draw_panorama_view(s);
    return;
  }
  if (s.render_mode == RenderMode::trail_profile) {
    draw_profile_view(s);
    return;
  }
  // The perspective drawings, labelled once the user asks for it, in the
  // sky their lines leave.
  if (s.landmarks.labels) start_skyline(s.plot.skyline);
  if (s.render_mode == RenderMode::hidden_lines) {
    draw_hidden_view(d);
  } else if (s.render_mode == RenderMode::wire_frame) {
    draw_terrain_direct(d);
  }
  stop_skyline(s.plot.skyline);
  if (s.landmarks.labels) draw_view_labels(d, current_landmarks(s));
}

void write_ps_page(Session& s) {
  begin_ps_page(s.plot);
  draw_current_view(s);
  end_ps_page(s.plot, s.text);
  check_psout_in_place(s);
}

Continue dispatch(Session& s) {
  const char* c = s.command_line;  // c[0] is position 1
  // Show the status again.
  if (c[0] == 's' && c[1] == 'h') return Continue::top;
  // Place the target or the viewpoint, set the skip.
  if (c[0] == 's' && c[1] == 't') return applied_or_rejected(s, place(s, ViewPoint::target));
  if (c[0] == 's' && c[1] == 'v') return applied_or_rejected(s, place(s, ViewPoint::viewpoint));
  if (c[0] == 's' && c[1] == 'k') {
    i16 skip;
    read_int(c + 2, skip);
    set_skip(s.view, skip);
    return Continue::top;
  }
  // A PostScript page of the current view.
  if (c[0] == 'p' && c[1] == 's') {
    write_ps_page(s);
    return Continue::top;
  }
  // The drawings; the picture stays up and the next line is read at once.
  if (c[0] == 'f') {
    s.render_mode = RenderMode::wire_frame;
    draw_current_view(s);
    return Continue::read;
  }
  if (c[0] == 'v') {
    s.render_mode = RenderMode::hidden_lines;
    draw_current_view(s);
    return Continue::read;
  }
  // Move and turn the view, scale its distance.
  if (c[0] == 'm' && c[1] == 't') return applied_or_rejected(s, move(s, ViewPoint::target));
  if (c[0] == 'm' && c[1] == 'v') return applied_or_rejected(s, move(s, ViewPoint::viewpoint));
  if (c[0] == 'r' && c[1] == 't') return applied_or_rejected(s, turn(s, ViewPoint::target));
  if (c[0] == 'r' && c[1] == 'v') return applied_or_rejected(s, turn(s, ViewPoint::viewpoint));
  if (c[0] == 'm' && c[1] == 'd') {
    double factor;
    read_real(c + 2, factor);
    if (!scale_distance(s.view, s.transform, factor)) console_printf(s, "bad multiplier: %le\n", factor);
    return Continue::top;
  }
  // What the eye sees: labels, the summits shown, named points,
  // the map of what is visible (a drawing), the visibility raster.
  if (c[0] == 'l' && c[1] == 'b') {
    toggle_labels(s);
    return Continue::top;
  }
  if (c[0] == 'p' && c[1] == 'r') return applied_or_rejected(s, set_min_prominence(s, c + 2));
  if (c[0] == 'n' && c[1] == 'p') return applied_or_rejected(s, read_named_points(s));
  if (c[0] == 'm' && c[1] == 'a' && c[2] == 'p') {
    s.render_mode = RenderMode::visibility_map;
    draw_current_view(s);
    return Continue::read;
  }
  if (c[0] == 'w' && c[1] == 'v') return applied_or_rejected(s, write_visibility(s));
  // A trail's height profile: its figures, its drawing, its CSV.
  if (c[0] == 't' && c[1] == 'p') {
    const Continue next = trail_profile_command(s, c + 2);
    if (next == Continue::read) draw_current_view(s);
    return next;
  }
  // The skyline: curvature and refraction, the profile written
  // out, the panorama (a drawing), the sun's day over it.
  if (c[0] == 'c' && c[1] == 'r') return applied_or_rejected(s, set_curvature(s, c + 2));
  if (c[0] == 'h' && c[1] == 'z') return applied_or_rejected(s, write_skyline(s));
  if (c[0] == 'p' && c[1] == 'a' && c[2] == 'n') {
    s.render_mode = RenderMode::panorama;
    draw_current_view(s);
    return Continue::read;
  }
  if (c[0] == 's' && c[1] == 'u' && c[2] == 'n') return applied_or_rejected(s, report_sun(s, c + 3));
  // End the session.
  if (c[0] == 'q') {
    display_text_mode(s.display);
    return Continue::end;
  }
  // Anything else.
  return reject_line(s);
}
