// Which drawing command drew the current view last: the keys, "ps" and the
// redraws after a view command draw it again the same way.
#pragma once

enum class RenderMode {
  hidden_lines,    // "v", and at the start
  wire_frame,      // "f"
  visibility_map,  // "map"
  panorama,        // "pan"
  trail_profile,   // "tp N"
};
