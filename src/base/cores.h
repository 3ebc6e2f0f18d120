// How many threads a computation may usefully spread over, and spreading it.
#pragma once
#include <functional>

// The cores this process may run on: fewer than the machine's under an
// affinity mask (a container, taskset), one where there are no threads (the
// browser build). Always at least 1.
int usable_cores();

// Runs `work` on this thread and at once on up to threads - 1 helpers
// (fewer where the cores are fewer), and returns when every run of it has
// returned. `work` takes its shares from a common counter until none is
// left, so a helper the system refuses to start leaves its shares to the
// others.
void run_on_cores(int threads, const std::function<void()>& work);
