// The trail profile commands: "tp" (the first line of every trail's
// figures), "tp N" (trail N's three lines and its drawing) and "tp N FILE"
// (its profile as CSV). They read the trail store through the trail index,
// print on the console and draw like "v".
#pragma once
#include "session/session_record.h"

// Runs "tp" with the text after its letters. A number that names no trail,
// or a trail without two points on the map, gets a line and nothing else.
// "tp N" prints the trail's lines and makes it the drawing of the current
// view (render_mode, profile_trail); drawing it is the caller's, which
// Continue::read asks for.
Continue trail_profile_command(Session& s, const char* typed);

// The profile of s.profile_trail on the plot device's target ("tp N", and
// "ps" after it).
void draw_profile_view(Session& s);

