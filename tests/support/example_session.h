// A session on the bundled example, in a scratch folder of its own: fed the
// map's name (and the trail file's, or none), waiting at its first command.
#pragma once
#include <string>

#include "session/session.h"
#include "support/session_runner.h"

struct ExampleSession {
  ScratchFolder folder;  // holds copies of the example's files, and psout
  Session s;

  // `source_dir` is the repository's top folder.
  explicit ExampleSession(const std::string& source_dir, bool with_trails = true);
  SessionStep feed(const std::string& line) { return session_feed(s, line); }
};
