// Fuzz target: the large map header reader and its checks, from memory and
// through the mapping, and the grid conversion of whatever they accept.
// Built by scripts/fuzz with clang, libFuzzer, ASan and UBSan.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/large_map_fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = fuzz_large_map(std::string(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
