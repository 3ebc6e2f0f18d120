// Whole sessions: the start-up dialogue, the ways a run ends and their exit
// statuses, the command matching and the line length.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/map_fixture.h"
#include "support/session_runner.h"
#include "support/text_count.h"

namespace {
// The prompts end without a newline and the typed reply is not part of the console text, so
// whatever the program prints next follows directly, as in "give map data file name:can't open
// nothere".
const std::string banner = "ridgeview terrain viewer\n";
const std::string map_prompt = "give map data file name:";
const std::string trail_prompt = "give trail data file name:";

// A session on a small flat map without trails, returning its console text
// after the status block that start-up prints.
struct LoopRun : SessionRun {
  // Puts "map" and "none" ahead of the given lines to answer the two start-up prompts, so that
  // each given line reaches the command loop. The folder holds no file called "none", hence no
  // trails. The map has to be written before the run starts.
  explicit LoopRun(std::vector<std::string> typed) {
    folder.write("map", flat_map(5, 5).bytes());
    typed.insert(typed.begin(), {"map", "none"});
    run(typed);
  }
};
}  // namespace

TEST(Session, StartUpDialogueAndQuit) {
  SessionRun r;
  r.folder.write("map", flat_map(5, 5).bytes());
  // Old content makes the emptying at start-up visible: at the end the file must still exist and
  // read as empty.
  r.folder.write("psout", "old pages");
  r.run({"map", "trails", "q"});
  EXPECT_EQ(r.status, 0);
  const std::string expected_start = banner + map_prompt + trail_prompt +
                                     "can't open trails, no trails will be shown.\n" +
                                     "nx=5   ny=5\nreading map data file map\n" +
                                     "southwest corner longitude latitude: ";
  EXPECT_EQ(r.console.output.substr(0, expected_start.size()), expected_start);
  // The two closing texts are 16 characters each, counting the newline after "quit", which gives
  // the 32.
  EXPECT_EQ(r.console.output.substr(r.console.output.size() - 32), "enter q to quit\nenter a command:");
  EXPECT_TRUE(r.folder.exists("psout"));
  EXPECT_EQ(r.psout(), "");
}

// Each row is a whole session whose input ends after its last typed line. The first line answers
// the map prompt and the second the trail prompt, so "x" is a trail file name here, not a command.
// A map file that can't be opened gives status 1, while input that runs out at a prompt gives 0.
TEST(Session, WaysToEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> typed;
    int status;
    const char* output_end;
  } cases[] = {
      {"empty map name", {""}, 1, "give map data file name:can't open \n"},
      {"missing map file", {"nothere"}, 1, "give map data file name:can't open nothere\n"},
      {"directory as map file", {"adir"}, 1, "give map data file name:can't open adir\n"},
      {"input ends at the map prompt", {}, 0, "give map data file name:"},
      {"input ends at the trail prompt", {"map"}, 0, "give trail data file name:"},
      {"input ends in the loop", {"map", "x"}, 0, "enter a command:"},
      {"q with anything after it", {"map", "x", "quit now"}, 0, "enter a command:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionRun r;
    r.folder.write("map", flat_map(5, 5).bytes());
    mkdir(r.folder.file("adir").c_str(), 0755);
    r.folder.write("psout", "kept");
    r.run(c.typed);
    EXPECT_EQ(r.status, c.status);
    const std::string end = c.output_end;
    // The sizes are unsigned: with output shorter than the expected end, the subtraction below
    // would wrap round and substr would throw.
    ASSERT_GE(r.console.output.size(), end.size());
    EXPECT_EQ(r.console.output.substr(r.console.output.size() - end.size()), end);
    // psout is emptied only once a map file has been opened.
    EXPECT_EQ(r.psout(), c.typed.empty() || c.typed[0] != "map" ? "kept" : "");
  }
}

// On Linux, fopen can open a directory for reading and only the reads fail, so a directory is a
// different case from a missing file.
TEST(Session, DirectoryAsTrailFileMeansNoTrails) {
  SessionRun r;
  r.folder.write("map", flat_map(5, 5).bytes());
  mkdir(r.folder.file("adir").c_str(), 0755);
  r.run({"map", "adir", "q"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.console.output.find("can't open adir, no trails will be shown.\n"), std::string::npos);
  EXPECT_EQ(r.session.trails_present, 0);
}

TEST(Session, PsoutThatCannotBeCreated) {
  SessionRun r;
  r.folder.write("map", flat_map(5, 5).bytes());
  mkdir(r.folder.file("psout").c_str(), 0755);  // a folder where psout should be
  r.run({"map", "", "q"});
  EXPECT_EQ(r.status, 1);
  // The whole output is compared: no trail prompt appears, so psout is opened after the map file
  // and before the trail name is asked for.
  EXPECT_EQ(r.console.output, banner + map_prompt + "can't open psout\n");
}

TEST(Session, LongFileNamesAreUsedInFull) {
  const std::string name = "a_map_file_name_longer_than_fourteen_characters";
  SessionRun r;
  r.folder.write(name, flat_map(5, 5).bytes());
  r.run({name, "", "q"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.console.output.find("reading map data file " + name + "\n"), std::string::npos);
}

// The first two characters decide here, in lower case and with no leading blank: "shop" runs as
// "sh", while " sh" and "Sh" are errors.
TEST(CommandInterpreter, RejectedAndAcceptedLines) {
  struct Case {
    const char* line;
    bool rejected;
  } cases[] = {
      {"", true}, {" sh", true}, {"Sh", true}, {"x", true}, {"s", true},
      {"sh", false}, {"shop", false}, {"p", true}, {"pt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LoopRun r({c.line});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(occurrences(r.console.output, "ERROR, try again\n"), c.rejected ? 1u : 0u);
    // Every line returns to the top: two status blocks in all.
    EXPECT_EQ(occurrences(r.console.output, "enter a command:"), 2u);
  }
}

TEST(CommandInterpreter, OverlongLineKeepsItsFirst81Characters) {
  // The tail of a long line is dropped, not read as the next command: the
  // "q" at position 82 would otherwise end the session before "sh" runs.
  const std::string line = "sh" + std::string(79, ' ') + "q";
  // Four prompts are the one from start-up plus one for each of the three lines. The single error
  // comes from the 10000 x's; if their tail were read as further commands, there would be many
  // more errors and prompts.
  LoopRun r({line, "sh", std::string(10000, 'x')});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(occurrences(r.console.output, "enter a command:"), 4u);
  EXPECT_EQ(occurrences(r.console.output, "ERROR, try again\n"), 1u);
}

TEST(FatalError, InputThatEndsDuringTheWait) {
  SessionRun r;
  MapFixture m = flat_map(2, 2);
  // Rows lie 30 apart, so a last row at 401 * 30 makes 402 rows, over the limit of 400, and
  // start-up stops with error 2.
  m.y_last = 401 * 30;
  r.folder.write("map", m.bytes());
  r.run({"map", ""});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.console.output.substr(r.console.output.size() - 31), "\nerror # 2, press enter to exit");
}

TEST(Session, FedOneLineAtATime) {
  // A presenter that shows the picture as a word in the console text, as the
  // terminal picture does: it must follow the drawing's own text.
  struct WordPresenter : Presenter {
    // Not owned; it must point to the current session's text before anything is drawn, since both
    // methods write through it unchecked.
    TextSink* text = nullptr;
    void show(const Display&) override { text->write("[picture]"); }
    void text_mode() override { text->write("[text mode]"); }
  } presenter;
  ScratchFolder folder;
  folder.write("map", flat_map(5, 5).bytes());
  MapFixture too_many_rows = flat_map(2, 2);
  too_many_rows.y_last = 401 * 30;
  folder.write("rows", too_many_rows.bytes());
  const std::string status_end = "skip=4\nenter q to quit\nenter a command:";
  struct Step {
    const char* line;   // nullptr: the input ends
    // An empty string matches any output, so it leaves that side of the step open.
    std::string begin;  // what the step printed starts with...
    std::string end;    // ... and ends with
    bool ended;
    int status;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;  // after session_start, whose step is checked first
  } cases[] = {
      {"a drawing, the status, q, and a line after the end",
       {{"map", trail_prompt, trail_prompt, false, 0},
        {"", "can't open , no trails", status_end, false, 0},
        {"v", "", "[picture]", false, 0},
        {"sh", "southwest corner", status_end, false, 0},
        {"q", "[text mode]", "[text mode]", true, 0},
        {"sh", "", "", true, 0},
        {nullptr, "", "", true, 0}}},
      {"a fatal error waits for the next line",
       {{"rows", trail_prompt, trail_prompt, false, 0},
        {"", "can't open ", "ny YD 402 400\nerror # 2, press enter to exit", false, 0},
        {"any line", "[text mode]", "[text mode]", true, 2}}},
      {"the input ends during the fatal error's wait",
       {{"rows", trail_prompt, trail_prompt, false, 0},
        {"", "can't open ", "\nerror # 2, press enter to exit", false, 0},
        {nullptr, "[text mode]", "[text mode]", true, 2}}},
      {"a failed start ends at once",
       {{"nothere", "can't open nothere\n", "can't open nothere\n", true, 1},
        {"more", "", "", true, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Steps within a case share this session and build on each other, while every case starts
    // afresh. The presenter outlives them all, so its text is pointed at the new session before
    // session_start.
    Session s;
    s.folder = folder.path;
    presenter.text = &s.text;
    s.display.presenter = &presenter;
    const SessionStep first = session_start(s);
    EXPECT_EQ(first.printed, banner + map_prompt);
    EXPECT_FALSE(first.ended);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.line ? step.line : "(end of input)");
      const SessionStep got = step.line ? session_feed(s, step.line) : session_end_of_input(s);
      EXPECT_EQ(got.printed.substr(0, step.begin.size()), step.begin);
      // As an ASSERT, this leaves the whole test, so later steps and cases do not run after output
      // that is too short.
      ASSERT_GE(got.printed.size(), step.end.size());
      EXPECT_EQ(got.printed.substr(got.printed.size() - step.end.size()), step.end);
      EXPECT_EQ(got.ended, step.ended);
      EXPECT_EQ(got.status, step.status);
    }
  }
}
