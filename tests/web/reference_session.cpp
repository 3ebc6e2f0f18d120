// The browser test's native reference: runs one session of typed lines on
// the native core and writes down what the page must show for the same
// lines. Files typed by name, and psout, are in FOLDER.
//   web_reference_session FOLDER < typed lines
// Writes into FOLDER: console.txt (everything the viewer printed),
// transcript.txt (the same with each typed line and its newline where it was
// read, as a terminal shows it), drawing-N.pixels (the picture after the
// N-th drawing, 640 x 480 palette indices row after row, N from 1),
// palette.rgb (16 colours, red, green, blue bytes) and status.txt.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "output/display.h"
#include "drivers/line_console.h"
#include "session/session.h"

namespace {
void write_file(const std::string& path, const char* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes, static_cast<std::streamsize>(size));
  if (!out) {
    std::cerr << "web_reference_session: cannot write " << path << "\n";
    std::exit(2);
  }
}

void write_file(const std::string& path, const std::string& text) { write_file(path, text.data(), text.size()); }

// Lines from standard input; the text as printed and as seen on a terminal.
struct RecordingConsole : Console {
  std::string printed, transcript;
  void write(std::string_view text) override {
    printed.append(text);
    transcript.append(text);
  }
  bool read_line(std::string& line) override {
    if (!std::getline(std::cin, line)) return false;
    transcript.append(line).append("\n");
    return true;
  }
};

// Writes the picture down after every drawing.
struct RecordingPresenter : Presenter {
  std::string folder;
  int drawings = 0;
  void show(const Display& d) override {
    ++drawings;
    const std::string name = folder + "/drawing-" + std::to_string(drawings) + ".pixels";
    write_file(name, reinterpret_cast<const char*>(d.pixels.data()), d.pixels.size());
  }
  void text_mode() override {}
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: web_reference_session FOLDER < typed lines\n";
    return 2;
  }
  const std::string folder = argv[1];
  RecordingConsole console;
  RecordingPresenter presenter;
  presenter.folder = folder;
  int status;
  {
    Session session;
    session.folder = folder;
    session.display.presenter = &presenter;
    status = run_session(session, console);
  }  // psout closed
  write_file(folder + "/console.txt", console.printed);
  write_file(folder + "/transcript.txt", console.transcript);
  write_file(folder + "/palette.rgb", reinterpret_cast<const char*>(&palette_rgb[0][0]), sizeof palette_rgb);
  write_file(folder + "/status.txt", std::to_string(status) + "\n");
  return 0;
}
