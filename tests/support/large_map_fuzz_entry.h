// Entry point of the large map fuzz target, shared with the test that
// replays its committed inputs: the bytes are a large map file, read both
// from memory and through the mapping of a scratch file.
#pragma once
#include <string>

// "" when what must hold after any input holds: the two reads agree, a
// sound file's fields lie within the limits and all its posts can be read,
// its corners and centre come back from longitude and latitude to the same
// grid positions, and a session on it holds what fuzz_map_file checks;
// otherwise what went wrong.
std::string fuzz_large_map(const std::string& bytes);
