/*
 * Answers a session's start-up questions, then copies the posts it read into a height field.
 */
#include "loaded_map.h"

#include <filesystem>

LoadedMap::LoadedMap(const std::string& path) {
  session.folder = folder.path;
  session_start(session);
  // Absolute, because the session's folder is the scratch one, not the shell's.
  session_feed(session, std::filesystem::absolute(path).string());
  loaded = !session_feed(session, "").ended && session.map.nx > 0 && session.map.ny > 0;
  if (loaded) fill_height_field(field, session.map, session.arena);
}

std::unique_ptr<LoadedMap> LoadedMap::from_bytes(const std::string& bytes) {
  ScratchFolder files;
  files.write("map", bytes);
  // The constructor finishes its reading before `files` goes out of scope.
  return std::make_unique<LoadedMap>(files.file("map"));
}
