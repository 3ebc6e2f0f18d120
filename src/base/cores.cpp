// The cores this process may run on.
#include "base/cores.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <sched.h>
#endif

int usable_cores() {
#ifdef __EMSCRIPTEN__
  return 1;  // built without threads
#else
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#endif
}

void run_on_cores(int threads, const std::function<void()>& work) {
  std::vector<std::thread> helpers;
  const int count = std::min(threads, usable_cores());
  for (int k = 1; k < count; ++k) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the others, and this thread, take its shares
    }
  }
  work();
  for (std::thread& t : helpers) t.join();
}
