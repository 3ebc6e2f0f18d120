// Work that goes on while a driver waits for a typed line: a window answers
// its events, so it is redrawn and can be closed meanwhile.
#pragma once

struct InputWait {
  virtual ~InputWait() = default;
  // Called every few milliseconds while no typed input has arrived; false
  // ends the input, as the end of a file does.
  virtual bool keep_waiting() = 0;
};
