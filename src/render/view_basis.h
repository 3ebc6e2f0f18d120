// View basis: the three unit vectors a drawing projects with. Owns ViewBasis;
// computed once per drawing and read again by the trail drawing.
#pragma once

struct ViewBasis {
  float forward[3] = {};  // unit vector from the eye toward the target
  float right[2] = {};    // horizontal unit vector to the viewer's right (z is 0)
  float up[3] = {};       // right x forward: upward, tilted with the pitch
};
