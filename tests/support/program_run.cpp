// A child process with its standard streams on files of a scratch folder.
#include "support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/session_runner.h"

// The streams are files rather than pipes, so the parent can wait first and read afterwards
// without a full pipe blocking the child. They lie outside `folder`, which gains no files from
// them.
ProgramRun run_program(const std::string& folder, const std::vector<std::string>& program_and_args,
                       const std::vector<std::string>& environment, const std::string& input) {
  ScratchFolder streams;
  streams.write("input", input);
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(streams.file("input").c_str(), O_RDONLY);
    const int out = open(streams.file("output").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(streams.file("errors").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 126 marks a failed set-up, 127 below a program that could not be started. After chdir a
    // relative program path counts from `folder`.
    if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    for (const std::string& change : environment) {
      // Only the first '=' splits: "A=b=c" sets A to "b=c", and "A=" sets it to empty.
      const std::size_t eq = change.find('=');
      if (eq == std::string::npos) unsetenv(change.c_str());
      else setenv(change.substr(0, eq).c_str(), change.substr(eq + 1).c_str(), 1);
    }
    std::vector<char*> argv;
    for (const std::string& arg : program_and_args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit skips the destructor of the child's copy of `streams`, which would delete the files
    // the parent reads.
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.output = streams.read("output");
  run.errors = streams.read("errors");
  return run;
}
