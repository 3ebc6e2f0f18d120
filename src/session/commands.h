// The command interpreter: what one typed line means, matched on its raw
// characters at fixed positions, its number read, and where the loop goes on
// after it. The view commands themselves are view/'s; a line they refuse
// gets its answer here.
#pragma once
#include "session/session_record.h"

// Runs the command in s.command_line. Touches the view and the transform
// (the view commands), render_mode and every record a drawing or a page
// uses, the display (the drawings and "q") and the console text.
Continue dispatch(Session& s);

// Draws the current view again with the renderer of the latest drawing
// command ("v", "f", "map" or "tp N"; "v" before any), on the plot device's
// target.
void draw_current_view(Session& s);

// Appends one page of the current view to psout; the display is left alone
// and the console gets only the heading scale (and a failed write's line).
void write_ps_page(Session& s);
