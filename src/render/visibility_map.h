// The map of what is visible: the whole map seen from above on the frame,
// north up, in grey hill shading with the posts the eye sees tinted, the
// eye, the target and the two edges of the field of view, the trails in
// their colours and the landmarks, seen and unseen told apart. A drawing
// like the perspective ones: on the picture or, for "ps", on the page.
#pragma once
#include <vector>

#include "render/drawing.h"
#include "view/landmarks.h"
#include "view/visibility.h"

// Where the map lies on the frame: the largest square-post scale that fits.
struct MapLayout {
  double scale = 0;           // pixels per post
  int left = 0, top = 0;      // pixel of the map's north-west corner
  int width = 0, height = 0;  // pixels
};
MapLayout map_layout(int nx, int ny);

// Pixel of a place given in posts (column east, row north of the first post).
void map_pixel(const MapLayout& layout, int ny, double column, double row, double& x, double& y);

// Palette colours of the map.
constexpr int map_seen_landmark_colour = 12;    // light red
constexpr int map_unseen_landmark_colour = 9;   // light blue
constexpr int map_eye_colour = 15;              // white: eye, target, field of view

// Draws the map: f the grid's posts, seen what the eye sees of them, the
// landmarks with their visibility. Uses the view and the trail store as the
// perspective drawings do; an empty map draws nothing but the screen.
void draw_visibility_map(const DrawingRecords& d, const HeightField& f, const VisibilityRaster& seen,
                         const std::vector<Landmark>& landmarks);
