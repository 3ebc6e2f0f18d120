// View placement commands: put the target or the viewpoint at a typed
// longitude, latitude or height, and set the skip value. The interpreter has
// matched the first two letters; these test positions 3 and 4 themselves.
#pragma once
#include "session/commands.h"

struct Session;

// "stla", "stlo": the target's latitude or longitude, absolute degrees.
Continue place_target(Session& s);

// "svla", "svlo", "svz": the viewpoint's latitude, longitude or height in feet.
Continue place_viewpoint(Session& s);

// "sk": the skip value, held to 0..max_skip.
Continue set_skip(Session& s);
