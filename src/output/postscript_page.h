// PostScript page ("ps"): one page of the current view appended to psout,
// drawn again by the renderer of the latest drawing command with the plot
// device switched to PostScript. Writes the prolog before the first page.
#pragma once

struct Session;

// Appends one page; the display and the console are left alone apart from
// the heading scale the renderer prints.
void write_ps_page(Session& s);
