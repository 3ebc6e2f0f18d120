// cmake --install into a scratch DESTDIR: the viewer, the two converters and
// a manual page for each in place; the programs run from there; every page
// renders without a warning and the viewer's page says what --help says.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "drivers/command_line.h"
#include "support/program_run.h"
#include "support/session_runner.h"
#include "support/virtual_display.h"

namespace {
const std::string prefix = "/usr/local";

// Installs the build into a fresh folder; the folder is empty when that failed.
struct Installed {
  Installed() {
    install = run_program(RIDGEVIEW_BUILD_DIR, {CMAKE_COMMAND, "--install", RIDGEVIEW_BUILD_DIR, "--prefix", prefix},
                          {"DESTDIR=" + root.path});
  }
  std::string path(const std::string& below_prefix) const { return root.path + prefix + "/" + below_prefix; }
  ScratchFolder root;
  ProgramRun install;
};

// A manual page as man shows it, and what groff warns about on the way;
// plain ASCII without highlighting, lines wide enough not to hyphenate.
ProgramRun render(const std::string& page) {
  return run_program(".", {"/usr/bin/env", "MANWIDTH=200", "man", "--warnings", "-E", "ascii", "-l", page},
                     {"LC_ALL=C", "MAN_KEEP_FORMATTING"});
}
}  // namespace

TEST(Installation, ProgramsAndManualPagesInPlace) {
  const Installed installed;
  ASSERT_EQ(installed.install.status, 0) << installed.install.output << installed.install.errors;
  const bool have_man = program_installed("man");
  struct Case {
    const char* program;
    std::vector<std::string> args;  // a run that answers without any file
    int status;
    const char* says;               // the start of what it prints on either stream
  } cases[] = {
      {"ridgeview", {"--version"}, 0, version_text},
      {"ridgeview-mkmap", {}, 2, "usage: ridgeview-mkmap"},
      {"ridgeview-gpx", {}, 2, "usage: ridgeview-gpx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string program = installed.path(std::string("bin/") + c.program);
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
    std::vector<std::string> command{program};
    command.insert(command.end(), c.args.begin(), c.args.end());
    const ProgramRun run = run_program(installed.root.path, command);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ((run.output + run.errors).rfind(c.says, 0), 0u) << run.output << run.errors;

    const std::string page = installed.path(std::string("share/man/man1/") + c.program + ".1");
    struct stat info;
    ASSERT_EQ(stat(page.c_str(), &info), 0) << page;
    if (!have_man) continue;
    const ProgramRun shown = render(page);
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.errors, "");
    EXPECT_NE(shown.output.find("NAME\n       " + std::string(c.program) + " - "), std::string::npos)
        << shown.output;
  }
}

// What --help lists, the viewer's manual page lists too: every option and
// every command word; and beyond that its files and exit statuses.
TEST(Installation, ViewerManualPageSaysWhatHelpSays) {
  if (!program_installed("man")) GTEST_SKIP() << "man missing";
  const ProgramRun shown = render(RIDGEVIEW_SOURCE_DIR "/man/ridgeview.1");
  ASSERT_EQ(shown.status, 0) << shown.errors;
  const std::string help = help_text, page = shown.output;
  for (const char* word : {"-o FILE", "-e LINE", "--help", "--version", "MAP", "TRAILS", "v ", "f ", "ps ", "sh ",
                           "q ", "skN", "stla N", "stlo N", "svla N", "svlo N", "svz N", "mvf N", "mvb N",
                           "mvr N", "mvl N", "mvu N", "mvd N", "mtf N", "mtb N", "mtr N", "mtl N", "rvl",
                           "rvr", "rtl", "rtr", "md N", "(0.1 to 10)", "tp N", "3 m", "cr K",
                           "hz FILE", "pan", "sun DATE [OFFSET]"}) {
    SCOPED_TRACE(word);
    EXPECT_NE(help.find(word), std::string::npos);
    EXPECT_NE(page.find(word), std::string::npos);
  }
  for (const char* section : {"\nOPTIONS\n", "\nCOMMANDS\n", "\nFILES\n", "\nEXIT STATUS\n", "psout"}) {
    SCOPED_TRACE(section);
    EXPECT_NE(page.find(section), std::string::npos);
  }
  // The page's version is the program's.
  const std::string version = version_text;
  EXPECT_NE(page.find(version.substr(0, version.size() - 1)), std::string::npos);
}
