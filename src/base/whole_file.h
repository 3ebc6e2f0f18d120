// Writing a file whole or not at all: the bytes go to a new file in the
// same folder, which is renamed onto the name only once all of it is on the
// disk. The viewer's raster and the converters' outputs are written so.
#pragma once
#include <string>

// Writes bytes to path that way. On any failure the temporary file is
// removed, whatever was at path is left as it was, and error holds the
// system's reason. A replaced file keeps its permissions; a new one gets
// 0666 less the umask.
bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error);

// The folder a path names its file in ("." for a bare name, "/" at the
// root) and the file's own name within it.
std::string folder_of(const std::string& path);
std::string base_name_of(const std::string& path);
