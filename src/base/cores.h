// How many threads a computation may usefully spread over.
#pragma once

// The cores this process may run on: fewer than the machine's under an
// affinity mask (a container, taskset), one where there are no threads (the
// browser build). Always at least 1.
int usable_cores();
