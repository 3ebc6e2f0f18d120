// Writes the benchmark terrain of one size into a folder, for bench/compare:
// the map data file "map", the trail data file "trails" (10,000 points), and
// the grid as text at full resolution and at every 5th post for the other
// plotters ("grid1.xyz", "grid5.xyz", "grid1.mat", "grid5.mat").
//   ridgeview_terrain FOLDER N
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_terrain.h"

namespace {
bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  const int n = argc == 3 ? std::atoi(argv[2]) : 0;
  if (n < 2 || n > 400) {
    std::fprintf(stderr, "usage: ridgeview_terrain FOLDER N   (2 <= N <= 400)\n");
    return 2;
  }
  const std::string folder = argv[1];
  const MapFixture map = ridged_map(n);
  const bool written = write_file(folder + "/map", map.bytes()) &&
                       write_file(folder + "/trails", trail_file_text(map, 10000)) &&
                       write_file(folder + "/grid1.xyz", xyz_text(map, 1)) &&
                       write_file(folder + "/grid5.xyz", xyz_text(map, 5)) &&
                       write_file(folder + "/grid1.mat", matrix_text(map, 1)) &&
                       write_file(folder + "/grid5.mat", matrix_text(map, 5));
  if (!written) {
    std::fprintf(stderr, "ridgeview_terrain: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
