// Replays the fuzz targets' committed inputs through the same entry points:
// the seed corpora and every input that once made a target fail
// (tests/fuzz/regressions/<target>/, filled by scripts/fuzz).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "gpx_file_entry.h"
#include "support/fuzz_entries.h"
#include "support/large_map_fuzz_entry.h"
#include "support/session_runner.h"

namespace {
namespace fs = std::filesystem;

// The name is also the folder name under tests/fuzz/corpus and tests/fuzz/regressions, so it must
// match the folder on disk exactly.
struct Target {
  const char* name;
  std::string (*entry)(const std::string&);
} const targets[] = {
    {"map_file", fuzz_map_file},
    {"trail_file", fuzz_trail_file},
    {"typed_lines", fuzz_typed_lines},
    {"map_picture", fuzz_map_picture},
    {"named_points", fuzz_named_points},
    {"command_line", fuzz_command_line},
    {"gpx_file", fuzz_gpx_file},
    {"large_map", fuzz_large_map},
};

std::vector<fs::path> inputs_of(const std::string& kind, const std::string& target) {
  std::vector<fs::path> paths;
  const fs::path folder = fs::path(RIDGEVIEW_SOURCE_DIR) / "tests/fuzz" / kind / target;
  // A target without such a folder yields an empty list; directory_iterator would throw on the
  // missing path.
  if (fs::is_directory(folder))
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
      if (e.is_regular_file()) paths.push_back(e.path());
  // Directory order is unspecified; sorting keeps the replay order the same on every machine.
  std::sort(paths.begin(), paths.end());
  return paths;
}

void replay(const std::string& kind) {
  for (const Target& t : targets) {
    for (const fs::path& path : inputs_of(kind, t.name)) {
      SCOPED_TRACE(path.string());
      // An expectation, not an assertion, so one failing input does not hide the ones after it.
      EXPECT_EQ(t.entry(file_bytes(path.string())), "");
    }
  }
}
}  // namespace

TEST(FuzzInputs, SeedCorporaRunCleanly) {
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    // Without this check an empty or misnamed corpus folder would pass, as the replay would simply
    // have nothing to run.
    EXPECT_FALSE(inputs_of("corpus", t.name).empty());
  }
  replay("corpus");
}

TEST(FuzzInputs, RegressionsRunCleanly) { replay("regressions"); }
