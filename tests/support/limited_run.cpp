#include "support/limited_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/session_runner.h"
#include "support/virtual_display.h"

namespace {
// The user of a child, changed before the viewer starts.
bool become_unprivileged() {
  return setgroups(0, nullptr) == 0 && setgid(unprivileged_user) == 0 && setuid(unprivileged_user) == 0;
}

// In the child: everything but the streams, then the viewer. The binary is
// opened by the parent, so the unprivileged user needs no way to the build
// folder; the leak checker's suppressions (in the source tree) stay behind
// with the environment that names them.
[[noreturn]] void start_viewer(const LimitedRun& r, int binary) {
  if (chdir(r.folder.c_str()) != 0) _exit(126);
  rlimit limit{r.file_size_limit, r.file_size_limit};
  if (r.file_size_limit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  if (r.unprivileged) {
    if (!become_unprivileged()) _exit(126);
    unsetenv("LSAN_OPTIONS");
  }
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  if (r.terminal_columns > 0) setenv("TERM", "xterm", 1);
  char name[] = "ridgeview";
  std::vector<char*> argv = {name};
  for (const std::string& argument : r.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  fexecve(binary, argv.data(), environ);
  _exit(127);
}

// Collects what the child writes to `streams` (its terminal, or its
// standard output and error) until it ends, or until the watchdog's time.
void wait_for(LimitedRun& r, pid_t pid, const int streams[2], std::string* texts[2]) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(r.watchdog_seconds);
  const auto drain = [&] {
    for (int i = 0; i < 2; ++i) {
      pollfd ready{streams[i], POLLIN, 0};
      char chunk[4096];
      ssize_t n = 0;
      while (streams[i] >= 0 && poll(&ready, 1, 0) > 0 && (n = read(streams[i], chunk, sizeof chunk)) > 0) {
        // A terminal ends its lines in "\r\n".
        for (ssize_t c = 0; c < n; ++c)
          if (r.terminal_columns == 0 || chunk[c] != '\r') texts[i]->push_back(chunk[c]);
      }
    }
  };
  for (;;) {
    drain();
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
      drain();
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      r.max_resident_kb = usage.ru_maxrss;
      return;
    }
    if (std::chrono::steady_clock::now() >= until) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      r.status = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
}  // namespace

bool can_run_as_unprivileged_user() {
  if (geteuid() != 0) return false;
  // The user must also reach the scratch folders (a private TMPDIR would hide them).
  ScratchFolder probe;
  if (chown(probe.path.c_str(), unprivileged_user, unprivileged_user) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) _exit(become_unprivileged() && access(probe.path.c_str(), W_OK | X_OK) == 0 ? 0 : 1);
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void LimitedRun::run() {
  ScratchFolder io;  // standard input, outside the folder the rows check
  if (input_file.empty()) io.write("typed", typed);
  output.clear();
  errors.clear();
  // Output through pipes (or the terminal), which no file-size limit reaches.
  int streams[2] = {-1, -1};
  int out[2] = {-1, -1}, err[2] = {-1, -1};
  std::string device;
  if (terminal_columns > 0) {
    streams[0] = posix_openpt(O_RDWR | O_NOCTTY);
    if (streams[0] >= 0 && grantpt(streams[0]) == 0 && unlockpt(streams[0]) == 0 && ptsname(streams[0])) {
      device = ptsname(streams[0]);
      winsize size{terminal_rows, terminal_columns, 0, 0};
      ioctl(streams[0], TIOCSWINSZ, &size);
    }
  } else if (pipe(out) == 0 && pipe(err) == 0) {
    streams[0] = out[0];
    streams[1] = err[0];
  }
  const int binary = open(viewer_binary().c_str(), O_RDONLY | O_CLOEXEC);
  const bool ready = binary >= 0 && streams[0] >= 0 && (terminal_columns == 0 || !device.empty());
  const pid_t pid = ready ? fork() : -1;
  if (pid == 0) {
    if (terminal_columns > 0) {
      // A session of its own with the terminal as its controlling one.
      setsid();
      const int side = open(device.c_str(), O_RDWR);
      if (side < 0 || ioctl(side, TIOCSCTTY, 0) != 0) _exit(126);
      dup2(side, STDIN_FILENO);
      dup2(side, STDOUT_FILENO);
      dup2(side, STDERR_FILENO);
    } else {
      const int in = open((input_file.empty() ? io.file("typed") : input_file).c_str(), O_RDONLY);
      if (in < 0) _exit(126);
      dup2(in, STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
    }
    for (const int fd : {streams[0], streams[1], out[1], err[1]})
      if (fd >= 0) close(fd);
    start_viewer(*this, binary);
  }
  for (const int fd : {binary, out[1], err[1]})
    if (fd >= 0) close(fd);
  if (pid > 0) {
    // Typed ahead on a terminal: it keeps the lines until the viewer reads them.
    if (terminal_columns > 0) static_cast<void>(::write(streams[0], typed.data(), typed.size()));
    std::string* texts[2] = {&output, &errors};
    wait_for(*this, pid, streams, texts);
  }
  for (const int fd : streams)
    if (fd >= 0) close(fd);
}
