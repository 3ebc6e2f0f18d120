// Fatal errors: the one routine that ends the session on a condition it
// cannot survive, with the numbered message and the wait for Enter.
#pragma once

struct Session;

// Error codes, set in error_code just before fatal_error.
enum FatalCode : short {
  error_coverage_row = 1,  // a horizon row below the coverage grid
  error_too_many_rows = 2,
  error_too_many_columns = 3,
  error_short_record = 4,
  error_bad_direction = 5,  // a view quadrant outside 1..4
  error_no_memory = 6,
};

// Prints "\nerror # %d, press enter to exit", waits for a line, returns the
// display to text mode and ends the session with error_code as its status.
[[noreturn]] void fatal_error(Session& s);
