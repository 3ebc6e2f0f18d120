// The commands about what the eye sees: labels on the drawings ("lb"), the
// minimum prominence of a summit ("pr N", feet), named points ("np FILE"),
// the map of what is visible ("map") and the visibility raster ("wv FILE").
// Each works on the whole session: the landmarks, the view, the drawing
// records and the console.
#pragma once
#include <vector>

#include "view/landmarks.h"

struct Session;

// The landmarks of the map, made ready on first use, with what the eye
// sees of them now.
std::vector<Landmark> current_landmarks(Session& s);

// Each returns false for a line it does not take ("ERROR, try again").
void toggle_labels(Session& s);                    // "lb"
bool set_min_prominence(Session& s, const char* number);  // "pr N"
// The file name is taken from the whole typed line (typed_file_name).
bool read_named_points(Session& s);                       // "np FILE"
bool write_visibility(Session& s);                        // "wv FILE"

// The map of what is visible on the plot device's target ("map", and "ps"
// after it).
void draw_map_view(Session& s);
