// Entry point of the GPX fuzz target, shared with the test that replays its
// committed inputs: the bytes are a GPX file that ridgeview-gpx reads, fits
// to a small map and writes as a trail data file for the viewer to read.
#pragma once
#include <string>

// "" when the file is refused with a one-line message, or read into tracks,
// routes and waypoints that are places on the earth, each point left out
// named by file and line, and fitted into trails the viewer reads without
// an error; otherwise what went wrong.
std::string fuzz_gpx_file(const std::string& bytes);
