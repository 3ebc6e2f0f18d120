// The native program's wiring: the command line read, the session made,
// the window or the terminal picture chosen from what the machine has, and
// the session run on the stdio console, the given names and -e lines first.
#pragma once

// Returns the program's exit status.
int run_native_viewer(int argc, char** argv);
