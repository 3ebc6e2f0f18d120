// Opening the viewer's files so that none is lost to a name typed twice or to
// a planted link, and none holds up the start: the map and trail files are
// read only as regular files; psout is never one of the files being read and
// is never reached through another user's link in a shared folder. Also the
// check, after each page, that psout is still the file of its name.
#pragma once
#include <cstdio>
#include <initializer_list>
#include <string>

struct Session;

// An existing regular file opened for reading, or nullptr: a folder, a FIFO
// or a device counts as a file that cannot be opened. The open never waits
// (a FIFO without a writer would hold it for ever).
std::FILE* open_regular_file(const std::string& path, bool binary);

// The page file opened for writing, not yet emptied: an existing regular
// file is opened as it is, a missing one is created (mode 0666 less the
// umask), a FIFO or a device is taken as it is, opened without waiting (a
// FIFO without a reader cannot be opened). nullptr, with nothing created,
// when it is one of the open files being read (same device and inode; null
// entries are skipped), when it is a link that the rule for shared folders
// forbids following (see safe_files.cpp), or when it cannot be opened.
std::FILE* open_page_file(const std::string& path, std::initializer_list<std::FILE*> being_read);

// Empties the page file (a regular file; a FIFO or a device is left as it
// is). False, with nothing emptied, when it has meanwhile become one of the
// files being read (the trail data file, opened after the page file) or
// cannot be emptied.
bool empty_page_file(std::FILE* page, std::initializer_list<std::FILE*> being_read);

// True when `path` (a link followed) names one of the open files (same
// device and inode; null entries are skipped).
bool names_open_file(const std::string& path, std::initializer_list<std::FILE*> open_files);

// True unless `path` (a link followed) has stopped naming the open file:
// removed, or replaced by another.
bool still_named(const std::string& path, std::FILE* open_file);

// After a page: when the name psout was opened by (s.ps_file_path) has been
// removed or replaced since, the pages go to a file nobody can reach; the
// console says so, once a run.
void check_psout_in_place(Session& s);
