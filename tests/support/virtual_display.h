// Helpers for tests that show the picture to a person: a virtual X display
// (Xvfb) started on a free display number and stopped by its process id,
// screenshots of it, and the real viewer run as a child process.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "output/display.h"

// True when the program can be found on the PATH.
bool program_installed(const std::string& name);

struct VirtualDisplay {
  VirtualDisplay(int width, int height);  // name stays empty when Xvfb did not start
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  std::string name;  // ":N"
  int width, height;
  pid_t pid = -1;
  // The whole screen as RGB triples, row after row; empty on failure.
  std::vector<std::uint8_t> screenshot() const;
  // Pixels of the screen that differ from the picture drawn at the whole
  // factor with its top-left corner at (left, top), by default in the middle,
  // on an otherwise black screen (factor 0: the screen is all black); -1 when
  // there is no screenshot.
  long mismatches(const std::vector<std::uint8_t>& screen, const Display& d, int factor, int left = -1,
                  int top = -1) const;
};

// The viewer binary run as a child: standard input from a pipe the test
// writes to, standard output to a file, with the given environment changes
// ("NAME=value" sets, "NAME" removes).
struct ViewerProcess {
  ViewerProcess(const std::string& folder, const std::vector<std::string>& environment);
  ~ViewerProcess();  // kills the child if it is still running
  ViewerProcess(const ViewerProcess&) = delete;
  ViewerProcess& operator=(const ViewerProcess&) = delete;
  void type(const std::string& text);
  void close_input();
  // The exit status, or -1 when it did not end within the time.
  int wait(double seconds);
  pid_t pid = -1;
  int input = -1;
  std::string output_path;
};

// The path of the built viewer.
std::string viewer_binary();
