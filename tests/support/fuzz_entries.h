// Entry points of the viewer's fuzz targets, shared with the test that
// replays their committed inputs: each runs one whole session on the input
// in a scratch folder of its own, then checks what must hold after any input.
#pragma once
#include <string>

// The bytes are the map data file; the session then shows, draws, writes a
// page of each drawing and quits.
std::string fuzz_map_file(const std::string& bytes);
// The bytes are the trail data file over a fixed small map; the hidden-line
// drawing and its page show the trails, then the wire frame from nearer.
std::string fuzz_trail_file(const std::string& bytes);
// The bytes are typed lines, split at newlines, on the fixed map with
// trails; the map of what is visible ("map"), which takes milliseconds to
// draw, is left to fuzz_map_picture.
std::string fuzz_typed_lines(const std::string& bytes);
// The first lines of the bytes, "map" included, then the map of what is
// visible and its page: every run draws the full picture.
std::string fuzz_map_picture(const std::string& bytes);
// The bytes are a named-points file: read with "np", labelled in a drawing,
// and the points read written out again and read back the same.
std::string fuzz_named_points(const std::string& bytes);
// The bytes are the command line, its arguments separated by null bytes:
// the record read from it, the same record read from its canonical
// spelling, and the session it starts, files answering its prompts and the
// first three -e lines run.
std::string fuzz_command_line(const std::string& bytes);

// Each returns "" when the session ended well (an exit status of 0 to 6, a
// psout of whole well-formed pages, a picture of palette indices, the map
// and trail files it was given untouched, the records read consistent), and
// otherwise what went wrong.

// The fixed small map and its trails: 12 x 10 posts of hills and a valley
// with a lake below sea level, and two trails that cross it, one leaving
// and coming back.
std::string fuzz_fixed_map();
std::string fuzz_fixed_trails();
