// The viewer's command line: options and file names read into a plain
// record before any session starts, and the texts of --help, --version and
// a bad command line. Running the session on that record is the work of
// drivers/native_viewer.
#pragma once
#include <string>
#include <vector>

struct CommandLine {
  enum class Action { run, help, version, bad };
  Action action = Action::run;            // what main does with the rest
  std::vector<std::string> file_names;    // answers to the two prompts, in order; 0 to 2
  std::string ps_file_name = "psout";     // -o FILE: where the pages go
  std::vector<std::string> typed_lines;   // -e LINE, in order: run before standard input
  std::string error;                      // Action::bad: one line naming what was wrong
};

// Options may come before, between or after the file names; "--" ends the
// options. --help and --version take effect where they stand, so anything
// after them is not looked at; the first fault makes the record bad.
CommandLine parse_command_line(int argc, const char* const* argv);

// For a record that does not run: prints the help or the version on
// standard output (status 0), or "ridgeview: " and the error, then the
// usage, on standard error (status 2). Returns that exit status.
int show_command_line_answer(const CommandLine& options);

extern const char* const usage_text;    // the usage lines
extern const char* const help_text;     // usage, options and the commands: one screen
extern const char* const version_text;  // "ridgeview VERSION\n"
