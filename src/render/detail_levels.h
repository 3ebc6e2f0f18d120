// Level of detail for far terrain on a large map: which scan lines a
// hidden-line drawing takes, at which stride each, and the highest post
// around a coarse sample. Owns DetailLevels (block maxima built from the
// posts on first use) and the plan of drawn lines; docs/level-of-detail.md
// gives the steps named here.
#pragma once
#include <cstddef>
#include <vector>

#include "base/numeric.h"

struct FarArena;
struct MapHeader;
struct ViewGeometry;
struct ViewQuadrant;

// Lines nearer the eye than this many posts keep the base stride; beyond,
// the stride doubles with every doubling of the distance (step 2). At skip
// 0 lines this far off are a pixel apart or less on the screen. Maps no
// wider than a map data file's grid are drawn without levels.
constexpr int detail_near_posts = 256;
// The coarsest stride is the base stride times this.
constexpr int detail_most_factor = 256;

struct DetailLevels {
  int nx = 0, ny = 0;                    // the grid the maxima were built from; 0 until built
  std::vector<std::vector<i16>> maxima;  // [b - 1]: highest post of each 2^b x 2^b block, block column after column
};

// Posts farther off the line of sight than this many times the screen's
// half width are left out of a drawing with levels (step 3).
constexpr double detail_side_factor = 1.2;

// One scan line of a drawing as planned: its index, the stride of its posts
// and which it takes (posts first, first + stride, ... of the walk, `samples`
// of them; first is a multiple of the stride).
struct DrawnLine {
  int line;
  int stride;
  int first;
  int samples;
};

// Builds the block maxima of the map's grid once; later calls on the same
// grid do nothing.
void build_detail_levels(DetailLevels& levels, const MapHeader& m, const FarArena& arena);

// The highest post of the window from `radius` posts before (column, row)
// to `radius` posts after it on both axes, clipped to the grid: the post
// `radius` after may be left out, for it is in the next sample's window,
// and a few posts beyond may be taken in. Needs build_detail_levels.
i16 highest_around(const DetailLevels& levels, const MapHeader& m, const FarArena& arena, int column, int row,
                   int radius);

// Which grid edge a plan starts from: the hidden-line drawing takes the
// line nearest the eye's side first, the wire frame the farthest; the lines
// are counted in steps from that edge.
enum class PlanOrder { nearest_first, farthest_first };

// The scan lines of a drawing for the quadrant chosen, in the given order:
// every step-th line, whole, at the base stride where `with_levels` is
// false; else at the strides of the level of detail, each line cut to the
// posts near the field of view.
std::vector<DrawnLine> plan_drawn_lines(const ViewQuadrant& q, const MapHeader& m, const ViewGeometry& v,
                                        float field_half_width, bool with_levels,
                                        PlanOrder order = PlanOrder::nearest_first);
