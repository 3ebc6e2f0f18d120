// The viewer on a terminal as a person sees it: a tmux server of its own
// with one pane running the viewer, keys typed into it, its screen read
// back; and the small shell helpers the program tests share.
#pragma once
#include <string>

std::string shell_quote(const std::string& text);
// What the shell command prints on its standard output.
std::string command_output(const std::string& command);

// A terminal of 200 x 60 cells running the viewer in a folder with a map.
struct Terminal {
  // redirect: shell redirections for the viewer, such as ">console";
  // environment: settings for it, such as "TERM=foot" (by default it has
  // no graphical display).
  explicit Terminal(const std::string& folder, const std::string& redirect = "",
                    const std::string& environment = "-u DISPLAY");
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  int tmux(const std::string& arguments) const;
  void keys(const std::string& keys) const;
  void line(const std::string& text) const;
  // From here on everything the viewer writes, escape sequences and all, is
  // also appended to the file.
  bool record_output(const std::string& path) const;
  std::string screen() const;
  // The whole text the pane has shown, its scrolled-off lines too, wrapped
  // lines joined.
  std::string history() const;
  // Waits until the screen holds the text the given number of times.
  bool shows(const std::string& text, std::size_t times = 1) const;
  // Answers both prompts (map "map", no trails) and waits for the first
  // command prompt; false when a prompt did not appear.
  bool reach_command_prompt() const;
  std::string socket;
  bool started = false;
};
