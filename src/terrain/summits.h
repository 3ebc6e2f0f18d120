// Summits of the height field and their topographic prominence, all found
// in one pass over the posts from the highest down. Owns Summit; which
// summits are shown (the minimum prominence) is the caller's choice.
#pragma once
#include <vector>

#include "terrain/height_field.h"

struct Summit {
  int column = 0, row = 0;          // the summit's post; a plateau's centre-most post
  int height = 0;                   // metres
  int prominence = 0;               // metres above the key col
  int col_column = 0, col_row = 0;  // the key col's post; the map's lowest post for the highest summit
  // The key col lies on the map's edge, or (for the map's highest summit)
  // beyond it: the terrain off the map decides the true prominence.
  bool col_on_edge = false;
};

// Every summit of f: a post, or a plateau of equal posts, higher than all
// its neighbours (the eight around it that lie on the map). Its prominence
// is its height above the highest col from which a higher post can be
// reached; the highest summit's is its height above the lowest post (equal
// highest summits all take it). Ordered by prominence, then height, highest
// first, then from the south-west.
std::vector<Summit> find_summits(const HeightField& f);

// Metres in a foot; the minimum prominence is set in feet.
constexpr double metres_per_foot = 0.3048;

// True when s stands at least `minimum_feet` above its key col.
inline bool prominent(const Summit& s, double minimum_feet) {
  return s.prominence >= minimum_feet * metres_per_foot;
}
