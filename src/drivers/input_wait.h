// Work that goes on while a driver waits for a typed line: a window answers
// its events, so it is redrawn and can be closed meanwhile, and hands over
// the lines its keys stand for.
#pragma once
#include <string>
#include <vector>

struct InputWait {
  virtual ~InputWait() = default;
  // Called every few milliseconds while no typed input has arrived; false
  // ends the input, as the end of a file does.
  virtual bool keep_waiting() = 0;
  // The lines a key pressed meanwhile stands for, to be read as if typed;
  // none when no key waits.
  virtual std::vector<std::string> keyed_lines() { return {}; }
};
