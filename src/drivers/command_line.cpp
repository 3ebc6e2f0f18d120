// The viewer's command line: options and file names into a CommandLine
// record, with the texts it prints instead of running.
#include "drivers/command_line.h"

#include <cstdio>
#include <string_view>

#ifndef RIDGEVIEW_VERSION
#error "RIDGEVIEW_VERSION comes from the project's version in CMakeLists.txt"
#endif

const char* const usage_text =
    "usage: ridgeview [-o FILE] [-e LINE]... [MAP [TRAILS]]\n"
    "       ridgeview --help | --version\n";

// The first two lines repeat usage_text, so a change to the synopsis has to be made in both.
const char* const help_text =
    "usage: ridgeview [-o FILE] [-e LINE]... [MAP [TRAILS]]\n"
    "       ridgeview --help | --version\n"
    "Draws the terrain of the map data file MAP, with the trails of the trail data\n"
    "file TRAILS; the two names answer the viewer's first two questions.\n"
    "  -o FILE    write the PostScript pages to FILE instead of psout\n"
    "  -e LINE    run LINE as a typed command before standard input; repeatable,\n"
    "             one command each (a LINE holding a newline is refused)\n"
    "  --help     show this text and exit   --version  show the version and exit\n"
    "Commands, one a line (heights and distances in feet, longitudes westward):\n"
    "  v  hidden-line drawing   f  wire frame   sh  status again   q  quit\n"
    "  ps         append the picture as a page to psout (or -o FILE)\n"
    "  skN        draw every (N+1)-th grid line (start: 4)\n"
    "  stla N  stlo N          put the target at latitude / longitude N\n"
    "  svla N  svlo N  svz N   put the viewpoint at latitude / longitude / height N\n"
    "  mvf N  mvb N  mvr N  mvl N  mvu N  mvd N   move the viewpoint N feet\n"
    "  mtf N  mtb N  mtr N  mtl N                 move the target N feet\n"
    "  rvl rvr  rtl rtr   carry the viewpoint round / turn the line of sight 10 deg\n"
    "  md N       multiply the viewpoint's distance from the target by N (0.1 to 10)\n"
    "  lb         summit labels on or off    pr N     summits from N feet prominence\n"
    "  np FILE    read named points          map      map of what the eye sees\n"
    "  wv FILE    write what the eye sees as a GeoTIFF (1 visible, 0 hidden)\n"
    "  tp N [FILE] trail N's climb (3 m hysteresis), time, profile drawn or as CSV\n"

    "  cr K       curvature, refraction K (1: off)  hz FILE  skyline to X.csv or X/\n"
    "  pan        panorama of the skyline   sun DATE [OFFSET]  sunrise and sunset\n";

// The macro must expand to a string literal, since the three pieces are joined at compile time.
const char* const version_text = "ridgeview " RIDGEVIEW_VERSION "\n";

namespace {
// Starts from a fresh record, so names and lines gathered before the fault are not handed back
// with it.
CommandLine bad(std::string error) {
  CommandLine options;
  options.action = CommandLine::Action::bad;
  options.error = std::move(error);
  return options;
}
}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine options;
  bool options_ended = false;
  for (int a = 1; a < argc; ++a) {
    const std::string_view arg = argv[a];
    // 1. A file name: anything after "--", a lone "-", or what does not start with '-'.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      // Checked before adding, so file_names never holds more than two; a third name is a fault
      // even after "--".
      if (options.file_names.size() == 2) return bad("too many file names: " + std::string(arg));
      options.file_names.emplace_back(arg);
      continue;
    }
    // 2. The long options.
    if (arg == "--") {
      // Only the first "--" gets here: a second one meets options_ended above and is taken as a
      // file name.
      options_ended = true;
      continue;
    }
    // Arguments are judged from left to right, so "--help -x" shows the help while "-x --help" is
    // a bad command line.
    if (arg == "--help") {
      options.action = CommandLine::Action::help;
      return options;
    }
    if (arg == "--version") {
      options.action = CommandLine::Action::version;
      return options;
    }
    // 3. -o and -e, their value attached ("-opages") or the next argument.
    const char letter = arg[1];
    if (letter == 'o' || letter == 'e') {
      const std::string missing =
          std::string("option -") + letter + (letter == 'o' ? " needs a file name" : " needs a command");
      // This test must come before the ++a below, which would otherwise step onto the null pointer
      // that ends argv.
      if (arg.size() == 2 && a + 1 == argc) return bad(missing);
      // The next argument is taken whatever it looks like, so "-o -e" names a file "-e"; ++a also
      // keeps the loop from reading the value again as an argument of its own.
      const std::string value = arg.size() > 2 ? std::string(arg.substr(2)) : std::string(argv[++a]);
      if (letter == 'e') {
        // One typed line each: a newline inside would be shown as two
        // commands while the session took only the first.
        if (value.find('\n') != std::string::npos)
          return bad("option -e takes one line; give each command its own -e");
        // An empty LINE is kept and counts as a typed empty line, unlike an empty name for -o.
        options.typed_lines.push_back(value);
      } else if (value.empty()) {
        // Reached only when the value is a separate empty argument, as in -o "": an attached value
        // has at least one character.
        return bad(missing);  // an empty name names no file
      } else {
        // A repeated -o replaces the earlier name, whereas each -e adds a line.
        options.ps_file_name = value;
      }
      continue;
    }
    // 4. Anything else that starts with '-'.
    return bad("unknown option " + std::string(arg));
  }
  return options;
}

// Callers must test for Action::run first, as run_native_viewer does: such a record would fall
// through to the error branch and print an empty reason with status 2.
int show_command_line_answer(const CommandLine& options) {
  if (options.action == CommandLine::Action::help || options.action == CommandLine::Action::version) {
    std::fputs(options.action == CommandLine::Action::help ? help_text : version_text, stdout);
    return 0;
  }
  // The error carries no newline of its own, so the format adds one; usage_text already ends in
  // one.
  std::fprintf(stderr, "ridgeview: %s\n%s", options.error.c_str(), usage_text);
  return 2;
}
