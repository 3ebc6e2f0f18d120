// What the benchmark probes run as whole processes share: writing a map
// they made to a file, and telling the scripts their peak memory.
#pragma once
#include <cstdio>
#include <fstream>
#include <string>

// Writes `bytes` as the whole of the file at `path`; false when that fails.
inline bool write_whole_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// "peak N KiB" on standard error: the process's peak resident memory
// (VmHWM), as the scripts read it; -1 where the system does not tell.
inline void print_peak_memory() {
  long kib = -1;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) kib = std::stol(line.substr(6));
  std::fprintf(stderr, "peak %ld KiB\n", kib);
}
