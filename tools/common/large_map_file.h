// Large map files as the converter writes them: the header of
// terrain/large_map.h and the posts, little-endian. The viewer's reader
// stays the authority on what a sound file is.
#pragma once
#include <string>
#include <vector>

#include "terrain/large_map.h"

// The 56 header bytes of the layout.
std::string large_map_header_bytes_of(const LargeMapHeader& header);

// Writes the file whole or not at all (a temporary renamed into place).
// posts.size() must be columns * rows, column after column, south to north.
// Returns false with a message when it cannot be written.
bool write_large_map(const std::string& path, const LargeMapHeader& header,
                     const std::vector<i16>& posts, std::string& error);

// A large map the viewer's reader takes.
bool is_large_map_file(const std::string& path);
