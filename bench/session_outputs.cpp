// Runs one session of typed lines, as the viewer's console loop runs it, and
// prints everything it gives: a digest of the in-memory picture before every
// typed line, the console text and the exit status; psout stays in the
// folder. bench/same_outputs builds this file against an earlier commit too
// and compares the two, so it uses only the session's own interface.
//   ridgeview_session_outputs FOLDER < LINES
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "session/session.h"

namespace {
// 64-bit FNV-1a: enough to tell two pictures apart.
std::uint64_t digest(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t n = 0; n < size; ++n) h = (h ^ bytes[n]) * 1099511628211ull;
  return h;
}

// The note before every typed line: the picture's size and digest.
std::string picture_note(const Display& d) {
  char note[64];
  std::snprintf(note, sizeof note, "\n[picture %zu %016llx]\n", d.pixels.size(),
                static_cast<unsigned long long>(digest(d.pixels.data(), d.pixels.size())));
  return note;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ridgeview_session_outputs FOLDER < LINES\n");
    return 2;
  }
  Session session;
  session.folder = argv[1];
  std::string text;
  SessionStep next = session_start(session);
  for (;;) {
    text += next.printed;
    if (next.ended) break;
    text += picture_note(session.display);
    std::string line;
    next = std::getline(std::cin, line) ? session_feed(session, line) : session_end_of_input(session);
  }
  const int status = next.status;
  if (session.ps_file) std::fflush(session.ps_file.get());
  std::cout << text << "\n[status " << status << "]\n";
  return 0;
}
