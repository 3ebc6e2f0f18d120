/*
 * Starts Xvfb and the viewer as child processes and checks what appears on the screen. Both
 * constructors fork and exec, keep the child's pid for the destructor, and ask the kernel to
 * signal the child when its parent dies. The display reports its number through a pipe, and that
 * name is what screenshot() connects to; mismatches() then compares the pixels with the picture.
 * The viewer gets its typed input through another pipe, and wait() collects its exit status.
 */
#include "support/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

bool program_installed(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

VirtualDisplay::VirtualDisplay(int w, int h) : width(w), height(h) {
  int ready[2];
  // Returning here leaves the pid at -1 and the name empty, so the destructor has nothing to stop.
  if (pipe(ready) != 0) return;
  pid = fork();
  if (pid == 0) {
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
    close(ready[0]);
    // Nothing of the server's reaches the test's output, and it ends with the test.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // -displayfd: Xvfb finds a free display number and writes it back once it listens.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-br", static_cast<char*>(nullptr));
    // Reached only when the exec failed; _exit leaves without running the test's exit handlers or
    // flushing its copied output buffers.
    _exit(127);
  }
  // The parent's own write end must go first, or the read loop below would never see the end of
  // the pipe when Xvfb fails to start.
  close(ready[1]);
  std::string number;
  char c;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (!number.empty()) name = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  // A pid of -1 passed to kill would signal every process the user may signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

std::vector<std::uint8_t> VirtualDisplay::screenshot() const {
  const std::string command = "import -display " + name + " -window root -depth 8 rgb:- 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  const std::size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
  pclose(pipe);
  // A short read means that the capture failed, and an empty result makes mismatches() return -1.
  if (got != rgb.size()) rgb.clear();
  return rgb;
}

long VirtualDisplay::mismatches(const std::vector<std::uint8_t>& screen, const Display& d, int factor, int left,
                                int top) const {
  if (screen.empty()) return -1;
  if (left < 0) left = (width - picture_width * factor) / 2;
  if (top < 0) top = (height - picture_height * factor) / 2;
  long wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int px = x - left, py = y - top;
      // The factor is tested first because the next line divides by it only for points inside; at
      // factor 2, screen offset 5 falls on picture pixel 2.
      const bool inside = factor > 0 && px >= 0 && py >= 0 && px < picture_width * factor && py < picture_height * factor;
      const std::uint8_t* want = palette_rgb[inside ? display_pixel(d, px / factor, py / factor) : 0];
      const std::uint8_t* got = &screen[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
      wrong += got[0] != want[0] || got[1] != want[1] || got[2] != want[2];
    }
  }
  return wrong;
}

std::string viewer_binary() { return RIDGEVIEW_BINARY; }

ViewerProcess::ViewerProcess(const std::string& folder, const std::vector<std::string>& environment)
    : output_path(folder + "/console.txt") {
  int in[2];
  if (pipe(in) != 0) return;
  pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    close(in[0]);
    // If the child kept this write end, its standard input would not end when the test closes its
    // own.
    close(in[1]);
    // Opened before the change of folder, so a relative path still counts from the test's working
    // folder.
    const int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (chdir(folder.c_str()) != 0) _exit(126);
    for (const std::string& change : environment) {
      const std::size_t eq = change.find('=');
      if (eq == std::string::npos) unsetenv(change.c_str());
      else setenv(change.substr(0, eq).c_str(), change.substr(eq + 1).c_str(), 1);
    }
    execl(RIDGEVIEW_BINARY, "ridgeview", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  input = in[1];
}

ViewerProcess::~ViewerProcess() {
  close_input();
  // wait(0) looks just once, so a child that has not ended by then is killed and reaped.
  if (pid > 0 && wait(0) < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

void ViewerProcess::type(const std::string& text) {
  // A failed or partial write closes the input, and later calls then do nothing.
  if (input >= 0 && ::write(input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) close_input();
}

void ViewerProcess::close_input() {
  if (input >= 0) close(input);
  input = -1;
}

int ViewerProcess::wait(double seconds) {
  if (pid <= 0) return -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // Once reaped, the number may go to another process, so it is forgotten; a second wait()
      // returns -1.
      pid = -1;
      // Death by a signal is reported as a shell does it: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() >= until) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
