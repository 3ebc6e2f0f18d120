// Counting the places a piece of text occurs, for tests that compare
// console text and pages by how often something appears in them.
#pragma once
#include <string>

// Non-overlapping occurrences, left to right: 80 blanks in a run of 160 count twice.
inline std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}
