// Visibility of a whole large map by sweeping rays out from the eye: each
// post is judged against the horizon of the one ray that passes nearest to
// it, so the work grows with the posts, not with the posts times the length
// of their lines. Owns the sweep only; the steps are in docs/visibility.md.
#pragma once

#include "terrain/line_of_sight.h"
#include "view/visibility.h"

// Marks the posts of f that the eye sees, as compute_visibility does, with
// rays in place of one line per post: the answer is line_of_sight's on all
// but a few posts along the edges of what is seen. `curvature` as for
// sight_samples. Runs on all the machine's cores.
void compute_visibility_sweep(const HeightField& f, const SightPoint& eye, VisibilityRaster& out,
                              double curvature = 0);
