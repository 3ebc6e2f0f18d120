// View movement commands: move the viewpoint or the target along and across
// the line of sight, raise or lower the viewpoint, turn one point about the
// other by the rotation step, and scale the viewing distance. They work in
// the grid plane and derive longitude and latitude afterwards.
#pragma once
#include "session/commands.h"

struct Session;

// "mtf", "mtb", "mtr", "mtl": the target, by feet typed from position 4.
Continue move_target(Session& s);

// "mvu", "mvd", "mvf", "mvb", "mvr", "mvl": the viewpoint, by feet.
Continue move_viewpoint(Session& s);

// "rtl", "rtr": the target about the viewpoint.
Continue turn_target(Session& s);

// "rvl", "rvr": the viewpoint about the target.
Continue turn_viewpoint(Session& s);

// "md": the viewpoint's offset from the target times a factor in 0.1..10.0;
// any other factor is refused with "bad multiplier: %le\n".
Continue scale_distance(Session& s);
