/*
 * Copies the bundled map and trails into the folder, points the session there, then answers its
 * two prompts, declining trails with an empty line.
 */
#include "support/example_session.h"

ExampleSession::ExampleSession(const std::string& source_dir, bool with_trails) {
  folder.write("jacksboro.map", file_bytes(source_dir + "/examples/jacksboro.map"));
  folder.write("jacksboro.trails", file_bytes(source_dir + "/examples/jacksboro.trails"));
  s.folder = folder.path;
  session_start(s);
  session_feed(s, "jacksboro.map");
  session_feed(s, with_trails ? "jacksboro.trails" : "");
}
