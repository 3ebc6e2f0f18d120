// Read-only mappings of files that another program may shorten while they
// are mapped. A read past the file's new end would end the process with a
// bus error; under the guard it reads zeros instead, and the mapping is
// marked as having lost its file, for the reader to say so.
#pragma once
#include <cstddef>

// Guards the mapping of `bytes` bytes at `begin`; false when no more
// mappings can be guarded (reads past a new end then end the process, as
// they would unguarded). The first call installs the handler of SIGBUS;
// bus errors outside the guarded mappings go on as before.
bool guard_mapping(const void* begin, std::size_t bytes);

// Ends the guard of the mapping at `begin`, before it is unmapped.
void unguard_mapping(const void* begin);

// True once a read of the guarded mapping at `begin` found its file shorter
// than the mapping, and read zeros from there to the mapping's end.
bool mapping_lost_file(const void* begin);
