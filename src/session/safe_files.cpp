// Safe opening of the map, trail and page files, and the page file's check.
// The shared-folder rule is the one the kernel's protected-symlinks setting
// applies, kept here because that setting is often off: in a folder that is
// world-writable and sticky (the system's temporary folder), a link is
// followed only when its owner is the user or the folder's owner, since
// anyone may plant one there.
#include "session/safe_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "session/session_record.h"

namespace {
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when the file is one of the open files (null entries skipped).
bool is_one_of(const struct stat& info, std::initializer_list<std::FILE*> files) {
  for (std::FILE* input : files) {
    struct stat input_info;
    if (input && fstat(fileno(input), &input_info) == 0 && same_file(info, input_info)) return true;
  }
  return false;
}

// Later reads and writes wait as usual: only the open must not.
bool make_blocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

std::FILE* stream_or_close(int fd, const char* mode) {
  std::FILE* f = fdopen(fd, mode);
  if (!f) close(fd);
  return f;
}

// How the last component of the page file's name may be opened.
enum class LinkRule {
  follow,     // not a shared folder, or a link the rule trusts
  no_link,    // a shared folder and no link there now: none may be followed
  forbidden,  // a link in a shared folder that someone else planted
};

LinkRule link_rule(int folder, const char* name) {
  struct stat folder_info, entry;
  if (fstat(folder, &folder_info) != 0) return LinkRule::forbidden;
  const bool shared = (folder_info.st_mode & S_ISVTX) != 0 && (folder_info.st_mode & S_IWOTH) != 0;
  if (!shared) return LinkRule::follow;
  if (fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(entry.st_mode)) return LinkRule::no_link;
  // The sticky bit keeps others from replacing a link owned by either.
  const bool trusted = entry.st_uid == geteuid() || entry.st_uid == folder_info.st_uid;
  return trusted ? LinkRule::follow : LinkRule::forbidden;
}
}  // namespace

std::FILE* open_regular_file(const std::string& path, bool binary) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !make_blocking(fd)) {
    close(fd);
    return nullptr;
  }
  return stream_or_close(fd, binary ? "rb" : "r");
}

std::FILE* open_page_file(const std::string& path, std::initializer_list<std::FILE*> being_read) {
  const std::size_t slash = path.rfind('/');
  const std::string folder_name = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const int folder = open(folder_name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return nullptr;
  const LinkRule rule = link_rule(folder, name.c_str());
  // 1. Opened, or created, but not emptied yet: no O_TRUNC. In a shared
  // folder a link planted after the look above is not followed either.
  int fd = -1;
  if (rule != LinkRule::forbidden) {
    const int no_follow = rule == LinkRule::no_link ? O_NOFOLLOW : 0;
    fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | no_follow, 0666);
  }
  close(folder);
  if (fd < 0) return nullptr;
  // 2. A file to write pages to, and none of the files being read.
  struct stat info;
  const bool usable = fstat(fd, &info) == 0 &&
                      (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) ||
                       S_ISBLK(info.st_mode)) &&
                      !is_one_of(info, being_read);
  if (!usable || !make_blocking(fd)) {
    close(fd);
    return nullptr;
  }
  return stream_or_close(fd, "w");
}

// 3. Emptied only once every file being read is known.
bool empty_page_file(std::FILE* page, std::initializer_list<std::FILE*> being_read) {
  struct stat info;
  if (fstat(fileno(page), &info) != 0 || is_one_of(info, being_read)) return false;
  return !S_ISREG(info.st_mode) || ftruncate(fileno(page), 0) == 0;
}

bool names_open_file(const std::string& path, std::initializer_list<std::FILE*> open_files) {
  struct stat named;
  return stat(path.c_str(), &named) == 0 && is_one_of(named, open_files);
}

bool still_named(const std::string& path, std::FILE* open_file) {
  struct stat named, opened;
  if (fstat(fileno(open_file), &opened) != 0) return true;
  if (stat(path.c_str(), &named) != 0) return errno != ENOENT && errno != ENOTDIR;  // unknown: not said
  return same_file(named, opened);
}

std::string typed_file_name(const Session& s, std::size_t from, std::string& refusal) {
  refusal.clear();
  // A line the console cut at its room would hand over the start of a name
  // as if it were the whole name.
  if (s.typed_line.size() >= typed_line_room) {
    refusal = "the line is too long to hold a whole file name";
    return "";
  }
  const std::string& line = s.typed_line;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t begin = std::min(from, line.size()), end = line.size();
  while (begin < end && blank(line[begin])) ++begin;
  while (end > begin && blank(line[end - 1])) --end;
  const std::string name = line.substr(begin, end - begin);
  // The system would take a name up to a null byte; a newline makes a name
  // no listing shows as one.
  if (name.find('\0') != std::string::npos) refusal = "the file name holds a null byte";
  else if (name.find('\n') != std::string::npos) refusal = "the file name holds a newline";
  return refusal.empty() ? name : "";
}

std::string file_start(const std::string& path, std::size_t count) {
  const File file(std::fopen(path.c_str(), "rb"));
  if (!file) return "";
  std::string start(count, '\0');
  start.resize(std::fread(&start[0], 1, count, file.get()));
  return start;
}

std::string output_refusal(const std::string& path, std::initializer_list<std::FILE*> open_files,
                           const char* kind, bool (*is_ours)(const std::string& path)) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT ? "" : "its folder cannot be reached";
  if (S_ISLNK(info.st_mode)) return "it is a symbolic link; give another name";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file; give another name";
  if (is_one_of(info, open_files)) return "the viewer is reading or writing it";
  // The owner's own write permission is asked for too: access() lets root
  // write anything, and the replaced file would keep its read-only mode.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0)
    return "it is read-only";
  if (info.st_size != 0 && !is_ours(path)) return std::string("it is not a ") + kind + "; give another name";
  return "";
}

void check_psout_in_place(Session& s) {
  if (s.ps_file_path.empty() || s.ps_file_loss_said || still_named(s.ps_file_path, s.ps_file.get())) return;
  console_printf(s, "%s was removed or replaced; pages are being lost\n", s.ps_file_name.c_str());
  s.ps_file_loss_said = true;
}

File open_for_reading(const Session& s, const std::string& name, bool binary) {
  // A typed null byte would cut the name short and open another file.
  if (name.find('\0') != std::string::npos) return File();
  return File(open_regular_file(session_path(s, name), binary));
}
