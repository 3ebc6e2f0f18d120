// Output checks by device and inode, and the write to a temporary file in
// the same folder renamed into place.
#include "common/safe_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "base/whole_file.h"

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool same_output(const std::string& a, const std::string& b) {
  return same_file(a, b) ||
         (base_name_of(a) == base_name_of(b) && same_file(folder_of(a), folder_of(b)));
}

bool file_starts_with(const std::string& path, const std::string& prefix) {
  std::ifstream in(path, std::ios::binary);
  std::string head(prefix.size(), '\0');
  return in.read(&head[0], static_cast<std::streamsize>(head.size())) && head == prefix;
}

bool output_allowed(const std::string& output, const std::vector<std::string>& inputs,
                    const char* kind, const std::function<bool(const std::string&)>& is_ours,
                    bool force, std::string& error) {
  for (const std::string& input : inputs)
    if (same_file(output, input)) {
      error = "refusing to write the " + std::string(kind) + " '" + output +
              "' over the input '" + input + "'";
      return false;
    }
  // A folder that is missing or closed fails the write; found now, before
  // the run writes any of its outputs.
  if (access(folder_of(output).c_str(), W_OK | X_OK) != 0) {
    error = "cannot write " + std::string(kind) + " '" + output + "': " + std::strerror(errno);
    return false;
  }
  struct stat st;
  if (stat(output.c_str(), &st) != 0) return true;  // a new file
  if (!S_ISREG(st.st_mode)) {
    error = "'" + output + "' exists and is not a regular file";
    return false;
  }
  if (force || st.st_size == 0 || is_ours(output)) return true;
  error = "'" + output + "' exists and is not a " + kind + "; give --force to replace it";
  return false;
}

bool write_file_whole(const std::string& path, const std::string& bytes, const char* kind,
                      std::string& error) {
  std::string reason;
  if (write_whole_file(path, bytes, reason)) return true;
  error = "cannot write " + std::string(kind) + " '" + path + "': " + reason;
  return false;
}
