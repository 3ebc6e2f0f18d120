// The command line read into its record, the lines it gives the session,
// and the console that hands those lines out before its own.
#include "session/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "session/given_lines_console.h"
#include "support/session_runner.h"

namespace {
// The record as a short string: "help", "version", "bad: <error>", or
// "run" with the names, the page file and the -e lines.
std::string describe(const CommandLine& options) {
  switch (options.action) {
    case CommandLine::Action::help: return "help";
    case CommandLine::Action::version: return "version";
    case CommandLine::Action::bad: return "bad: " + options.error;
    case CommandLine::Action::run: break;
  }
  std::ostringstream text;
  text << "run names=[";
  for (std::size_t i = 0; i < options.file_names.size(); ++i) text << (i ? "," : "") << options.file_names[i];
  text << "] o=" << options.ps_file_name << " e=[";
  for (std::size_t i = 0; i < options.typed_lines.size(); ++i) text << (i ? "|" : "") << "'" << options.typed_lines[i] << "'";
  text << "]";
  return text.str();
}

CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "ridgeview");
  return parse_command_line(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(CommandLine, ParsedRecords) {
  struct Case {
    std::vector<const char*> args;
    const char* expected;
  } cases[] = {
      {{}, "run names=[] o=psout e=[]"},
      {{"m.map"}, "run names=[m.map] o=psout e=[]"},
      {{"m.map", "t.trails"}, "run names=[m.map,t.trails] o=psout e=[]"},
      {{"-o", "pages.ps", "m.map"}, "run names=[m.map] o=pages.ps e=[]"},
      {{"-opages.ps"}, "run names=[] o=pages.ps e=[]"},
      {{"-o", "a", "-o", "b"}, "run names=[] o=b e=[]"},
      {{"-e", "v", "-e", "ps", "-e", "q", "m", "t"}, "run names=[m,t] o=psout e=['v'|'ps'|'q']"},
      {{"-ev", "-e", "svz 2000"}, "run names=[] o=psout e=['v'|'svz 2000']"},
      // An empty -e line is a typed empty line; the value after -e is taken
      // whatever it starts with.
      {{"-e", ""}, "run names=[] o=psout e=['']"},
      {{"-e", "-o", "m"}, "run names=[m] o=psout e=['-o']"},
      // Options between and after the names.
      {{"m", "-e", "f", "t", "-o", "p"}, "run names=[m,t] o=p e=['f']"},
      // "--" ends the options; a lone "-" is a name.
      {{"--", "-m.map", "--help"}, "run names=[-m.map,--help] o=psout e=[]"},
      {{"-"}, "run names=[-] o=psout e=[]"},
      // --help and --version act where they stand.
      {{"--help"}, "help"},
      {{"m", "--help", "-x"}, "help"},
      {{"--version", "a", "b", "c"}, "version"},
      {{"-x", "--help"}, "bad: unknown option -x"},
      // Bad forms, each named.
      {{"--bogus"}, "bad: unknown option --bogus"},
      {{"-h"}, "bad: unknown option -h"},
      {{"--output=p"}, "bad: unknown option --output=p"},
      {{"m", "-o"}, "bad: option -o needs a file name"},
      {{"-o", ""}, "bad: option -o needs a file name"},
      {{"-e"}, "bad: option -e needs a command"},
      {{"a", "b", "c"}, "bad: too many file names: c"},
  };
  for (const Case& c : cases) {
    std::string args;
    for (const char* arg : c.args) args += std::string("'") + arg + "' ";
    SCOPED_TRACE(args);
    EXPECT_EQ(describe(parse(c.args)), c.expected);
  }
}

TEST(CommandLine, GivenLinesAnswerThePromptsThenRunTheCommands) {
  const std::optional<std::string> read;  // a line read from standard input
  struct Case {
    std::vector<const char*> args;
    std::vector<std::optional<std::string>> expected;
  } cases[] = {
      {{}, {}},
      {{"-o", "p"}, {}},
      {{"m", "t"}, {"m", "t"}},
      {{"m"}, {"m", ""}},  // no trails, as an empty answer gives
      {{"-e", "v", "m", "t"}, {"m", "t", "v"}},
      {{"-e", "v", "-e", "ps", "m"}, {"m", "", "v", "ps"}},
      {{"-e", "v"}, {read, read, "v"}},  // the names are typed first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(parse(c.args)));
    EXPECT_EQ(given_lines(parse(c.args)), c.expected);
  }
}

// Help must fit one screen of an 80 x 24 terminal.
TEST(CommandLine, HelpFitsOneScreen) {
  std::istringstream help(help_text);
  int lines = 0;
  for (std::string line; std::getline(help, line); ++lines) {
    SCOPED_TRACE(line);
    EXPECT_LT(line.size(), 80u);
  }
  EXPECT_LE(lines, 24);
}

// Given lines come first, each echoed after its prompt; an empty entry and
// everything after the given lines are read from the wrapped console, with
// no echo (the terminal shows what is typed); its end of input ends both.
TEST(GivenLinesConsole, HandsOutGivenLinesThenTheWrappedOnes) {
  ScriptConsole typed;
  typed.lines = {"typed 1", "typed 2"};
  GivenLinesConsole console(typed, {std::nullopt, "given 1", "", "given 2"});
  std::string lines_read, line;
  for (int prompt = 1;; ++prompt) {
    console.write("prompt " + std::to_string(prompt) + ":");
    if (!console.read_line(line)) break;
    lines_read += "<" + line + ">";
  }
  EXPECT_EQ(lines_read, "<typed 1><given 1><><given 2><typed 2>");
  EXPECT_EQ(typed.output, "prompt 1:prompt 2:given 1\nprompt 3:\nprompt 4:given 2\nprompt 5:prompt 6:");
}
