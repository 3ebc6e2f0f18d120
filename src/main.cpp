// ridgeview: an interactive terrain viewer. The native program's driver
// (drivers/native_viewer) makes the session and runs it.
#include "drivers/native_viewer.h"

int main(int argc, char** argv) { return run_native_viewer(argc, argv); }
