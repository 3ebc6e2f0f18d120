// Fatal conditions: what a kernel raises when the run cannot go on. The
// kernel only raises it; the session catches it, prints the numbered
// message, waits for Enter and ends the run with the code as its status.
#pragma once
#include <string>
#include <utility>

// The codes, shown as "error # N" and returned as the exit status.
enum FatalCode : short {
  error_coverage_row = 1,  // a horizon row below the coverage grid
  error_too_many_rows = 2,
  error_too_many_columns = 3,
  error_short_record = 4,
  error_bad_direction = 5,  // a view quadrant outside 1..4
  error_no_memory = 6,
};

struct FatalError {
  FatalCode code;
  std::string message;  // printed before the numbered line; may be empty
};

[[noreturn]] inline void raise_fatal(FatalCode code, std::string message = {}) {
  throw FatalError{code, std::move(message)};
}
