// The cores this process may run on.
#include "base/cores.h"

#include <algorithm>
#include <thread>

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
