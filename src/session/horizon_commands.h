// The commands about the skyline around the eye: the Earth's curvature and
// refraction ("cr K"), the skyline profile written out ("hz FILE"), the
// panorama drawing ("pan") and the sun's day over the skyline
// ("sun DATE [OFFSET]"). Each works on the whole session.
#pragma once

struct Session;

// Each returns false for a line it does not take ("ERROR, try again").
bool set_curvature(Session& s, const char* text);   // "cr K"
bool write_skyline(Session& s);                      // "hz FILE", the name from the whole typed line
bool report_sun(Session& s, const char* text);      // "sun DATE [OFFSET]"

// The panorama on the plot device's target ("pan", and "ps" after it).
void draw_panorama_view(Session& s);
