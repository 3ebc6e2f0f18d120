// A file written to a temporary beside it and renamed into place.
#include "base/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// write may take fewer bytes than it is offered, so done marks where the next call resumes: of 10
// bytes, if the first call takes 4, the second offers the other 6. On false, errno holds the
// reason.
bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return sets no errno, yet the caller builds its message from errno.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error) {
  // rename cannot cross file systems, hence the same folder: "out/a.csv" is first written as
  // "out/.a.csv." and six characters that mkstemp fills in.
  std::string temporary = folder_of(path) + "/." + base_name_of(path) + ".XXXXXX";
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // mkstemp makes the file private: a new file gets the usual permissions
  // under the umask, a replaced one keeps its own.
  struct stat st;
  mode_t mode;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // The umask can be read only by setting it, so it is put back at once; 022 gives mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool good = write_all(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  // close and unlink may change errno, so the first failure's reason is kept here.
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
    error = std::strerror(saved);
  }
  return good;
}
