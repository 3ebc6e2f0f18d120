// Landmarks: the summits of the loaded map and the user's named points, with
// what the eye sees of them. Owns Landmarks (one per run: made from the grid
// on first use, since the grid never changes) and Landmark, the list the
// labels and the map of what is visible draw from.
#pragma once
#include <string>
#include <vector>

#include "terrain/height_field.h"
#include "terrain/line_of_sight.h"
#include "terrain/map_file.h"
#include "terrain/summits.h"
#include "terrain/named_points.h"
#include "view/view_geometry.h"
#include "view/visibility.h"

struct FarArena;

struct Landmarks {
  bool field_ready = false;          // field copied from the loaded grid
  bool summits_ready = false;        // summits found in the field
  HeightField field;                 // the grid's posts, copied on first use
  std::vector<Summit> summits;       // every summit of the field, most prominent first
  std::vector<NamedPoint> named;     // the last named-points file read; none at the start
  bool labels = false;               // "lb": the drawings label what is seen; off at the start
  double min_prominence_feet = 100;  // "pr": summits less prominent are not shown
  // What the eye saw the last time it was asked, kept for a page or a raster
  // from the same eye: on a large map the sweep is the dearest part of "map".
  bool seen_ready = false;
  SightPoint seen_from;              // the eye it was seen from
  double seen_curvature = 0;         // with this curvature coefficient
  VisibilityRaster seen;
};

// Copies the field from the grid, once (all the visibility needs).
void prepare_field(Landmarks& l, const MapHeader& m, const FarArena& arena);
// The field and then the summits, once.
void prepare_landmarks(Landmarks& l, const MapHeader& m, const FarArena& arena);

struct Landmark {
  SightPoint place;        // posts and metres: a summit's post, a named point on the ground
  std::string name;        // the named point's, or the one a summit took; "" for others
  bool summit = false;     // a summit at least as prominent as the minimum
  int prominence = 0;      // metres, summits only
  bool visible = false;    // line_of_sight from the eye
  double distance = 0;     // metres from the eye, in a straight line
};

// Metres within which a summit takes a named point's name.
constexpr double naming_reach = 100;

// The summits at least as prominent as the minimum, each named after the
// nearest named point within naming_reach that no other summit took, then
// the named points left over that lie on the map; all with their visibility
// from the eye (with the Earth's curvature coefficient given). The
// landmarks must be prepared.
std::vector<Landmark> list_landmarks(const Landmarks& l, const MapHeader& m, const GridTransform& t,
                                     const SightPoint& eye, double curvature = 0);

// "NAME 3412 ft 2.3 mi", "3412 ft 2.3 mi" without a name: the height in
// feet and the distance in miles; bytes beyond ASCII become '?', one for
// each character.
std::string landmark_label(const Landmark& l);
