// Runs a built program as a child process, as a shell would but without
// one: its arguments as given, in a folder, standard input from a text,
// standard output and error collected, and its exit status.
#pragma once
#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;     // the exit status; -1 when it did not exit (a signal)
  std::string output;  // standard output
  std::string errors;  // standard error
};

// program_and_args[0] is the program's path. environment: "NAME=value"
// sets, "NAME" removes.
ProgramRun run_program(const std::string& folder, const std::vector<std::string>& program_and_args,
                       const std::vector<std::string>& environment = {}, const std::string& input = "");
