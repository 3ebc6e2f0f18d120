// Line of sight over the height field: the one definition of "this point can
// be seen from that one" that labels, the visibility map and the visibility
// raster all answer through. Owns SightPoint and the sampling of a line.
#pragma once
#include <cstdint>

#include "terrain/height_field.h"

struct SightPoint {
  double column = 0;  // posts east of the map's first column
  double row = 0;     // posts north of the map's first row
  double height = 0;  // metres
};

// A post of the field, on the ground.
inline SightPoint post_point(const HeightField& f, int column, int row) {
  return {static_cast<double>(column), static_cast<double>(row),
          static_cast<double>(post_height(f, column, row))};
}

// The samples of one line: sample k lies at start + k * step, for k from
// `first` to `last` (none when first > last). The line from `from` to `to`
// is cut into `intervals` equal parts no longer than half a post, and its
// samples are the points between the parts, so neither end is one; those
// off the map are left out here already where the line leaves it. With the
// Earth's curvature (a coefficient of earth_curvature.h) the far end and
// the terrain under each sample are lowered by their drop from `from`.
struct SightSamples {
  bool defined = false;                         // false for a non-finite end
  double start_column = 0, start_row = 0;       // posts: the line's start
  double start_height = 0;                      // metres
  double step_column = 0, step_row = 0;         // posts per sample
  double step_height = 0;                       // metres per sample
  double intervals = 1;                         // a whole number >= 1
  std::int64_t first = 1, last = 0;             // the samples on or near the map
  double drop_step = 0;                         // metres: the terrain at sample k lies drop_step k^2 lower
};

SightSamples sight_samples(const HeightField& f, const SightPoint& from, const SightPoint& to,
                           double curvature = 0);

// Column, row and line height of sample k.
inline void sample_at(const SightSamples& s, std::int64_t k, double& column, double& row, double& height) {
  const double at = static_cast<double>(k);
  column = s.start_column + at * s.step_column;
  row = s.start_row + at * s.step_row;
  height = s.start_height + at * s.step_height;
}

// True when the terrain surface rises above the line at sample k. A sample
// off the map meets no terrain; a line that only touches the surface
// (grazing) is not blocked. `curved` says whether s has a drop (drop_step
// not 0): without one the test is the flat one, instruction for
// instruction, so a caller that picks it once per line or map pays nothing
// for a curvature it does not use.
template <bool curved>
inline bool sample_blocked_as(const HeightField& f, const SightSamples& s, std::int64_t k) {
  double column, row, height;
  sample_at(s, k, column, row, height);
  if (!curved) return on_map(f, column, row) && height < surface_height(f, column, row);
  const double at = static_cast<double>(k);
  return on_map(f, column, row) && height < surface_height(f, column, row) - s.drop_step * at * at;
}

// True when `to` can be seen from `from`: the straight line between them
// passes above the surface, or touches it, at every sample. False when
// either end is not finite. `curvature` as for sight_samples.
bool line_of_sight(const HeightField& f, const SightPoint& from, const SightPoint& to, double curvature = 0);
