// Fuzz target: ridgeview-gpx's GPX reader, the fitting of its trails to a small map
// and the viewer reading the trail file it writes.
// Built by scripts/fuzz with clang, libFuzzer, ASan and UBSan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gpx_file_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = fuzz_gpx_file(std::string(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
