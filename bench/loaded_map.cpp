#include "loaded_map.h"

#include <filesystem>

LoadedMap::LoadedMap(const std::string& path) {
  console.lines = {std::filesystem::absolute(path).string(), ""};
  session.folder = folder.path;
  loaded = run_session(session) == 0 && session.map.nx > 0 && session.map.ny > 0;
  if (loaded) fill_height_field(field, session);
}

std::unique_ptr<LoadedMap> LoadedMap::from_bytes(const std::string& bytes) {
  ScratchFolder files;
  files.write("map", bytes);
  return std::make_unique<LoadedMap>(files.file("map"));
}
