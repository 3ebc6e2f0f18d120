// Writing the converters' output files without losing anything: an output
// may not be one of the inputs, may replace only a file of its own kind
// (unless forced), and appears whole or not at all. The caller says what
// its inputs are and how a file of its kind is recognised.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Checks that output may be written: it is not the same file (device and
// inode) as any of inputs, its folder is there to be written in, and if it
// exists it is a regular file that is empty or recognised by is_ours, unless
// force is set. kind names the file in the message ("map data file").
// Returns false with a message.
bool output_allowed(const std::string& output, const std::vector<std::string>& inputs,
                    const char* kind, const std::function<bool(const std::string&)>& is_ours,
                    bool force, std::string& error);

// True when a and b name the same existing file.
bool same_file(const std::string& a, const std::string& b);

// True when writing a and writing b would put both in one place: the same
// existing file, or the same name in the same folder (the folders compared
// by device and inode), so that two outputs not yet written are told apart
// before either is.
bool same_output(const std::string& a, const std::string& b);

// Writes bytes whole (base/whole_file.h): a temporary file in the folder of
// path renamed onto it once all of it is on the disk, or nothing at all.
// Returns false with a message naming the kind of file and path.
bool write_file_whole(const std::string& path, const std::string& bytes, const char* kind,
                      std::string& error);

// True when the file's first bytes are prefix.
bool file_starts_with(const std::string& path, const std::string& prefix);
