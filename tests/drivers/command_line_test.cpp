// The command line read into its record, the lines it gives the session,
// and the console that hands those lines out before its own.
#include "drivers/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "drivers/given_lines.h"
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

// The command line answers the prompt the session is at, each answer echoed
// after its prompt; any other read goes to the wrapped console, unechoed
// (the terminal shows what is typed), and its end of input ends both.
TEST(GivenLinesConsole, AnswersByTheSessionsPrompt) {
  using S = SessionState;
  struct Case {
    const char* name;
    std::vector<const char*> args;
    std::vector<SessionState> prompts;  // the state at each read
    std::vector<std::string> typed;     // the wrapped console's lines
    const char* lines_read;
    const char* transcript;             // each read preceded by "> "
  } cases[] = {
      {"names and commands, then the keyboard", {"m", "t", "-e", "v", "-e", "ps"},
       {S::map_name, S::trail_name, S::command, S::command, S::command, S::command}, {"sh"},
       "<m><t><v><ps><sh>", "> m\n> t\n> v\n> ps\n> > "},
      {"map alone: no trails", {"m"}, {S::map_name, S::trail_name, S::command}, {"q"}, "<m><><q>",
       "> m\n> \n> "},
      {"no names: typed at the prompts, then the commands", {"-e", "v"},
       {S::map_name, S::trail_name, S::command, S::command}, {"m", "t", "q"}, "<m><t><v><q>", "> > > v\n> "},
      {"a fatal error's Enter comes from the keyboard", {"m", "-e", "v", "-e", "q"},
       {S::map_name, S::trail_name, S::command, S::fatal_wait, S::command}, {"Enter"}, "<m><><v><Enter><q>",
       "> m\n> \n> v\n> > q\n"},
      {"nothing given", {}, {S::map_name, S::trail_name, S::command}, {"m", "t"}, "<m><t>", "> > > "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine options = parse(c.args);
    ScriptConsole typed;
    typed.lines = c.typed;
    Session session;
    GivenLinesConsole console(typed, session, options);
    std::string lines_read, line;
    for (const SessionState prompt : c.prompts) {
      session.state = prompt;
      console.write("> ");
      if (!console.read_line(line)) break;
      lines_read += "<" + line + ">";
    }
    EXPECT_EQ(lines_read, c.lines_read);
    EXPECT_EQ(typed.output, c.transcript);
  }
}
