// The built viewer started with options and file names, its input and
// output redirected to files: what it prints on each stream, its exit
// status, and which of psout and the -o file it created, emptied or wrote.
#include <gtest/gtest.h>

#include <cstdio>

#include "drivers/command_line.h"
#include "support/map_fixture.h"
#include "support/program_run.h"
#include "support/session_runner.h"
#include "support/virtual_display.h"

namespace {
const std::string earlier_pages = "%!PS earlier pages\n";  // psout as a run before this one left it

// A console for the reference session: lines marked '+' stand for given
// lines, printed after their prompt; the others are typed, not echoed.
struct ReferenceConsole : ScriptConsole {
  bool read_line(std::string& line) override {
    if (!ScriptConsole::read_line(line)) return false;
    if (!line.empty() && line[0] == '+') {
      line.erase(0, 1);
      write(line + "\n");
    }
    return true;
  }
};

// Every case's folder: the map as "map" and as "-map", psout from an earlier run.
void fill(const ScratchFolder& folder) {
  folder.write("map", flat_map(60, 60, 100).bytes());
  folder.write("-map", flat_map(60, 60, 100).bytes());
  folder.write("psout", earlier_pages);
}

enum class Page { kept, written, absent };  // earlier content untouched, the reference's pages, no file
}  // namespace

TEST(CommandLineProgram, EachOptionAndBadForm) {
  const std::string usage = usage_text;
  struct Case {
    std::vector<std::string> args;
    std::string input;                    // standard input
    int status;
    std::vector<std::string> reference;   // lines of the reference session ('+': given); unused when output is set
    std::string output;                   // standard output, when it is not the reference session's
    std::string errors;                   // standard error
    Page psout, pages;                    // psout and the -o file "pages" afterwards
    std::string printed = "";             // a text the output must hold
  } cases[] = {
      // Without options: today's program.
      {{}, "map\nnone\nv\nps\nq\n", 0, {"map", "none", "v", "ps", "q"}, "", "", Page::written, Page::absent},
      // The names answer the prompts; TRAILS absent answers the second with an empty line.
      {{"map", "none"}, "v\nps\nq\n", 0, {"+map", "+none", "v", "ps", "q"}, "", "", Page::written, Page::absent},
      {{"map"}, "sh\n", 0, {"+map", "+", "sh"}, "", "", Page::written, Page::absent,
       "give trail data file name:\ncan't open , no trails will be shown.\n"},
      {{"--", "-map"}, "", 0, {"+-map", "+"}, "", "", Page::written, Page::absent},
      // -e lines run before standard input; -o takes the pages; a page without a pipe.
      {{"-o", "pages", "-e", "v", "-e", "ps", "-e", "q", "map", "none"}, "never read\n", 0,
       {"+map", "+none", "+v", "+ps", "+q"}, "", "", Page::kept, Page::written},
      {{"-e", "sh", "map"}, "ps\nq\n", 0, {"+map", "+", "+sh", "ps", "q"}, "", "", Page::written, Page::absent},
      // Without names the prompts are answered from standard input first.
      {{"-e", "v", "-e", "ps"}, "map\nnone\nq\n", 0, {"map", "none", "+v", "+ps", "q"}, "", "", Page::written,
       Page::absent},
      // Input ending at the first prompt: nothing emptied.
      {{"-opages", "-e", "v"}, "", 0, {}, "", "", Page::kept, Page::absent},
      // A page file that cannot be made: its name in the message, status 1.
      {{"-o", "no-such-folder/pages", "map"}, "", 1, {"+map"}, "", "", Page::kept, Page::absent,
       "can't open no-such-folder/pages\n"},
      // Help and version: standard output, status 0, nothing touched.
      {{"--help"}, "", 0, {}, help_text, "", Page::kept, Page::absent},
      {{"-o", "pages", "--version", "map"}, "", 0, {}, version_text, "", Page::kept, Page::absent},
      // Bad forms: one line naming the fault, the usage, status 2, nothing touched.
      {{"-x", "map"}, "", 2, {}, "", "ridgeview: unknown option -x\n" + usage, Page::kept, Page::absent},
      {{"--bogus"}, "", 2, {}, "", "ridgeview: unknown option --bogus\n" + usage, Page::kept, Page::absent},
      {{"map", "-o"}, "", 2, {}, "", "ridgeview: option -o needs a file name\n" + usage, Page::kept, Page::absent},
      {{"-o", "pages", "map", "-e"}, "", 2, {}, "", "ridgeview: option -e needs a command\n" + usage, Page::kept,
       Page::absent},
      {{"-e", "v\n", "map", "none"}, "", 2, {}, "",
       "ridgeview: option -e takes one line; give each command its own -e\n" + usage, Page::kept, Page::absent},
      {{"-o", "", "map"}, "", 2, {}, "", "ridgeview: option -o needs a file name\n" + usage, Page::kept,
       Page::absent},
      {{"-o", "pages", "map", "none", "more"}, "", 2, {}, "", "ridgeview: too many file names: more\n" + usage,
       Page::kept, Page::absent},
  };
  for (const Case& c : cases) {
    std::string args;
    for (const std::string& arg : c.args) args += "'" + arg + "' ";
    SCOPED_TRACE(args);
    ScratchFolder folder;
    fill(folder);
    std::vector<std::string> command{viewer_binary()};
    command.insert(command.end(), c.args.begin(), c.args.end());
    // No window: the console text is all there is.
    const ProgramRun viewer = run_program(folder.path, command, {"DISPLAY", "WAYLAND_DISPLAY"}, c.input);

    // The reference: the same lines read by a session in this process, its page file named as -o names it.
    ScratchFolder reference_folder;
    fill(reference_folder);
    ReferenceConsole console;
    console.lines = c.reference;
    Session session;
    session.folder = reference_folder.path;
    std::vector<const char*> argv{"ridgeview"};
    for (const std::string& arg : c.args) argv.push_back(arg.c_str());
    session.ps_file_name = parse_command_line(static_cast<int>(argv.size()), argv.data()).ps_file_name;
    const bool runs = c.output.empty() && c.errors.empty();
    int reference_status = -1;
    if (runs) reference_status = run_session(session, console);
    if (session.ps_file) std::fflush(session.ps_file.get());
    const std::string reference_pages = reference_folder.read(session.ps_file_name);

    EXPECT_EQ(viewer.status, c.status);
    if (runs) {
      EXPECT_EQ(reference_status, c.status);
    }
    EXPECT_EQ(viewer.output, runs ? console.output : c.output);
    EXPECT_NE(viewer.output.find(c.printed), std::string::npos) << viewer.output;
    EXPECT_EQ(viewer.errors, c.errors);
    const auto check = [&](const char* name, Page expected) {
      SCOPED_TRACE(name);
      if (expected == Page::absent) {
        EXPECT_FALSE(folder.exists(name));
      } else if (expected == Page::kept) {
        EXPECT_EQ(folder.read(name), earlier_pages);
      } else {
        EXPECT_EQ(folder.read(name), reference_pages);
        EXPECT_NE(reference_pages, earlier_pages);
      }
    };
    check("psout", c.psout);
    check("pages", c.pages);
  }
}
