// The built viewer run as a child process for the bad-input rows that need a
// whole program: its signal dispositions, a file-size limit, another user,
// a terminal of a given size. A generous watchdog stops a child that hangs.
#pragma once
#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

// A user with no privileges and no files of its own, and another one, for
// rows about permissions and ownership.
constexpr uid_t unprivileged_user = 65534;
constexpr uid_t other_user = 65533;

// True when this process can run a child as the unprivileged user: it is
// root, the system lets it change to that user, and that user can work in
// a scratch folder given to it.
bool can_run_as_unprivileged_user();

struct LimitedRun {
  std::string folder;                        // where it runs: typed names and psout resolve here
  std::vector<std::string> arguments;        // its command line after the program's name
  std::string typed;                         // all of standard input; it ends after this
  std::string input_file;                    // or, when given, standard input from this file
  rlim_t file_size_limit = RLIM_INFINITY;    // bytes
  bool unprivileged = false;                 // as unprivileged_user
  unsigned short terminal_columns = 0;       // > 0: standard input and output are a terminal
  unsigned short terminal_rows = 0;          // of this size
  double watchdog_seconds = 300;

  // Results.
  int status = -1;        // exit status, 128 + signal; -1: not started, or stopped by the watchdog
  std::string output;     // standard output (from a terminal, without its carriage returns)
  std::string errors;     // standard error (redirected runs only)
  long max_resident_kb = 0;

  void run();
};
