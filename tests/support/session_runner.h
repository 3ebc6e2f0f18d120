// Runs whole sessions inside a test: typed lines in, console text, exit
// status, psout and the picture out, in a scratch folder of its own.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "drivers/line_console.h"
#include "session/session.h"

// Typed lines from a list; the input ends after the last one.
struct ScriptConsole : Console {
  std::vector<std::string> lines;
  std::size_t next = 0;
  std::string output;
  std::function<void(std::size_t)> before_line;  // called with the index of each line about to be read
  void write(std::string_view text) override { output.append(text); }
  bool read_line(std::string& line) override {
    if (before_line) before_line(next);
    if (next >= lines.size()) return false;
    line = lines[next++];
    return true;
  }
};

// The whole of the file at `path`; "" when it is missing.
std::string file_bytes(const std::string& path);

// A fresh folder under the system's temporary folder, removed with the object.
struct ScratchFolder {
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string path;
  std::string file(const std::string& name) const { return path + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;  // "" when missing
  bool exists(const std::string& name) const;
};

struct SessionRun {
  ScratchFolder folder;
  ScriptConsole console;
  Session session;
  int status = -1;

  // Runs the session on the typed lines, as the program's console loop
  // does; files resolve in the folder.
  void run(const std::vector<std::string>& lines);
  std::string psout() const { return folder.read("psout"); }
};
