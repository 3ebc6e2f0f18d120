// Golden PostScript pages kept under tests/golden/. After a deliberate change
// to the drawings, run a golden test with RIDGEVIEW_UPDATE_GOLDEN=1 to write
// its files anew (and check the difference by hand before committing it).
#pragma once
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The stored text of golden page `name`; in update mode `actual` is stored
// first, so the comparison that follows passes.
inline std::string golden_text(const std::string& name, const std::string& actual) {
  const std::string path = std::string(RIDGEVIEW_SOURCE_DIR) + "/tests/golden/" + name + ".ps";
  if (std::getenv("RIDGEVIEW_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << actual;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
