// A map loaded the way the viewer loads it, for the visibility tools and
// benchmarks: a session fed the map's name and no trail file, waiting at
// its first command.
#pragma once
#include <memory>
#include <string>

#include "session/session.h"
#include "support/session_runner.h"
#include "terrain/height_field.h"

struct LoadedMap {
  ScratchFolder folder;  // where the session's psout goes
  Session session;
  HeightField field;
  bool loaded = false;   // the map was read and holds posts

  // `path` is a file name as the shell sees it.
  explicit LoadedMap(const std::string& path);
  // A map given as the bytes of a map data file.
  static std::unique_ptr<LoadedMap> from_bytes(const std::string& bytes);
};
