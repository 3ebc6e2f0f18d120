#include "support/example_session.h"

#include <fstream>
#include <sstream>

namespace {
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
}  // namespace

ExampleSession::ExampleSession(const std::string& source_dir, bool with_trails) {
  folder.write("jacksboro.map", file_bytes(source_dir + "/examples/jacksboro.map"));
  folder.write("jacksboro.trails", file_bytes(source_dir + "/examples/jacksboro.trails"));
  s.folder = folder.path;
  session_start(s);
  session_feed(s, "jacksboro.map");
  session_feed(s, with_trails ? "jacksboro.trails" : "");
}
