// Opening the viewer's files so that none is lost to a name typed twice or to
// a planted link, and none holds up the start: the map and trail files are
// read only as regular files; psout is never one of the files being read and
// is never reached through another user's link in a shared folder. Also the
// check, after each page, that psout is still the file of its name, the
// file names typed after a command, and what a file written whole may replace.
#pragma once
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "base/file.h"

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

// The file name a command was typed with: the whole typed line
// (s.typed_line) from position `from` (0-based: just after the command's
// letters, or after a number the command reads first) to its end, without
// surrounding blanks. "" with `refusal` saying why when the name cannot be
// the one the user meant: it holds a null byte or a newline, or the console
// may have cut the line short (typed_line_room characters or more). "" with
// `refusal` empty when no name was typed.
std::string typed_file_name(const Session& s, std::size_t from, std::string& refusal);

// The first bytes of the file at path, up to `count` ("" when it cannot be
// read): what an output's recogniser (output_refusal's is_ours) looks at.
std::string file_start(const std::string& path, std::size_t count);

// Whether a file written whole (made beside its name and renamed onto it)
// may take the name `path`: "" when it may, else why not, for the message.
// A free name may be taken; a taken one only by a regular file, not one of
// the open files (null entries skipped), that the user may write and that
// is empty or that `is_ours` recognises as a `kind` ("GeoTIFF written by
// this viewer"), the file being written. A symbolic link is not followed: it, a FIFO, a device or a
// folder needs another name.
std::string output_refusal(const std::string& path, std::initializer_list<std::FILE*> open_files,
                           const char* kind, bool (*is_ours)(const std::string& path));

// After a page: when the name psout was opened by (s.ps_file_path) has been
// removed or replaced since, the pages go to a file nobody can reach; the
// console says so, once a run.
void check_psout_in_place(Session& s);

// Opens a typed file name (relative to s.folder) for reading; anything but a
// regular file (a folder, a FIFO, a device) counts as a file that cannot be
// opened, and so does a name holding a null byte.
File open_for_reading(const Session& s, const std::string& name, bool binary);
