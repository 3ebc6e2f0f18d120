/*
 * Gives a test its own temporary folder and runs a viewer session in it from prepared lines. The
 * folder lives as long as its ScratchFolder object, and its files are written and read as raw
 * bytes.
 */
#include "support/session_runner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ridgeview-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
  if (!mkdtemp(pattern.data())) std::abort();
  path = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // A test may have taken rights away from the folder; without them removal could fail. Errors are
  // ignored, as a destructor must not throw.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // A file that cannot be opened reads as an empty string.
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ScratchFolder::read(const std::string& name) const { return file_bytes(file(name)); }

bool ScratchFolder::exists(const std::string& name) const {
  return std::filesystem::exists(file(name));
}

void SessionRun::run(const std::vector<std::string>& lines) {
  console.lines = lines;
  session.folder = folder.path;
  status = run_session(session, console);
  // The process exit would flush psout; the session object lives on here.
  if (session.ps_file) std::fflush(session.ps_file.get());
}
