// Output checks by device and inode, and the write to a temporary file in
// the same folder renamed into place.
#include "common/safe_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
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

namespace {
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

bool write_file_whole(const std::string& path, const std::string& bytes, const char* kind,
                      std::string& error) {
  const std::string what = "cannot write " + std::string(kind) + " '" + path + "': ";
  std::string temporary = folder_of(path) + "/." + base_name_of(path) + ".XXXXXX";
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    error = what + std::strerror(errno);
    return false;
  }
  // A new file gets the usual permissions under the umask; a replaced one
  // keeps its own.
  struct stat st;
  mode_t mode;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool good = write_all(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  int saved = errno;
  if (close(fd) != 0 && good) {
    good = false;
    saved = errno;
  }
  if (good && rename(temporary.c_str(), path.c_str()) != 0) {
    good = false;
    saved = errno;
  }
  if (!good) {
    unlink(temporary.c_str());
    error = what + std::strerror(saved);
  }
  return good;
}
