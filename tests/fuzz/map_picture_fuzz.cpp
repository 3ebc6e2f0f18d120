// Fuzz target: a few typed lines on a fixed map with trails, then the map of what is
// visible and its page, the drawing that takes milliseconds.
// Built by scripts/fuzz with clang, libFuzzer, ASan and UBSan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = fuzz_map_picture(std::string(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
