// Maps and helpers for the view tests: a real-looking 400 x 400 survey map,
// a small map that rises eastward, and the reply of a session to its last
// typed line.
#pragma once
#include <string>

#include "support/map_fixture.h"

// A 400 x 400 grid 30 m apart in a projected frame (x_first 361020,
// y_first 3787050, origins 360000 and 3780000), tied to longitude 118 W and
// latitude 34 N by a bilinear transform with a small grid convergence and
// cross terms; its first estimates are the inverse of the linear part. A
// hill stands at column 250, row 180; the target starts on its southern slope.
MapFixture survey_map();

// flat_map(101, 101) with posts 100 + column metres: the ground rises one
// metre per column eastward, so a move of the target shows in its height.
// The target starts at the centre (150, 150), the eye 300 units south of it.
MapFixture slope_map();

// The text a session printed after reading its last line: any message, then
// the status block and the prompt.
std::string last_reply(const std::string& console_output);
