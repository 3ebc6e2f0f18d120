// The drawing commands in whole sessions: where the loop goes on after "f",
// "v" and "ps", which renderer a page uses, the file layout over several
// pages, and views without a direction, after which the session goes on.
#include <gtest/gtest.h>

#include <limits>

#include "support/map_fixture.h"
#include "support/session_runner.h"
#include "support/text_count.h"

namespace {
// Text expected once at the head of a page file, however many pages follow; its length is also
// used to cut it off when two files are joined for comparison.
const std::string prolog =
    "%!PS-Adobe-2.0\n/Helvetica findfont 8 scalefont setfont\n"
    "/m {moveto} def  /l {lineto} def\n/c {setrgbcolor} def /n {stroke newpath} def\n"
    "0 setlinewidth\n";

// Runs a whole session inside the constructor, so the console output, exit status and page file
// are ready to check as soon as the object exists.
struct DrawRun : SessionRun {
  explicit DrawRun(std::vector<std::string> typed, MapFixture map = flat_map(12, 12)) {
    // Uneven ground: heights run from 100 to 322 in steps of 37 and repeat every 7 posts, so with
    // 12 posts to a line neighbouring lines are out of step.
    for (std::size_t k = 0; k < map.posts.size(); ++k) map.posts[k] = static_cast<std::int16_t>(100 + 37 * (k % 7));
    folder.write("map", map.bytes());
    // These answer the two file name prompts and must precede the commands, or the first command
    // would be taken as a name.
    typed.insert(typed.begin(), {"map", "none"});
    run(typed);
  }
  std::string tail(std::size_t n) const {
    const std::string& out = console.output;
    // Output shorter than n comes back whole; without the min the unsigned subtraction would wrap
    // and substr would throw.
    return out.substr(out.size() - std::min(n, out.size()));
  }
};
}  // namespace

TEST(DrawingCommands, WhereTheLoopGoesOn) {
  struct Case {
    const char* line;
    bool status_after;
    RenderMode render_mode;
  } cases[] = {
      {"v", false, RenderMode::hidden_lines},  {"f", false, RenderMode::wire_frame},
      {"fxyz", false, RenderMode::wire_frame}, {"vv", false, RenderMode::hidden_lines},
      {"ps", true, RenderMode::hidden_lines},  {"psx", true, RenderMode::hidden_lines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DrawRun r({c.line});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.session.render_mode, c.render_mode);
    if (c.status_after) {
      EXPECT_EQ(r.tail(16), "enter a command:");
      // One prompt took the command itself, the second follows it.
      EXPECT_EQ(occurrences(r.console.output, "enter a command:"), 2u);
    } else {
      // The scale is the last thing printed: no status, no prompt.
      EXPECT_EQ(occurrences(r.console.output, "enter a command:"), 1u);
      const std::string scale = r.tail(80);
      EXPECT_NE(scale.find("0 "), std::string::npos) << scale;
    }
  }
}

TEST(DrawingCommands, LinesThatAreNotDrawingCommands) {
  // Near misses: matching starts at the first column and heeds case, and "p" needs its "s",
  // whereas trailing letters as in "fxyz" are accepted.
  for (const char* line : {"p", "pq", "P", " v", "F"}) {
    SCOPED_TRACE(line);
    DrawRun r({line});
    EXPECT_NE(r.console.output.find("ERROR, try again\n"), std::string::npos);
    EXPECT_EQ(r.psout(), "");
    EXPECT_FALSE(r.session.display.graphics);
  }
}

TEST(DrawingCommands, PagesReRunTheLatestRenderer) {
  DrawRun hidden({"v", "ps"});
  DrawRun direct({"f", "ps"});
  DrawRun first({"ps"});
  EXPECT_EQ(first.psout(), hidden.psout());  // "ps" before any drawing: hidden-line
  EXPECT_NE(direct.psout(), hidden.psout());
  EXPECT_EQ(hidden.psout().substr(0, prolog.size()), prolog);
  EXPECT_FALSE(first.session.display.graphics);  // a page leaves the display alone
  EXPECT_FALSE(first.session.display.capture_text);

  DrawRun twice({"ps", "f", "ps"});
  const std::string text = twice.psout();
  EXPECT_EQ(occurrences(text, "%!PS-Adobe-2.0"), 1u);
  EXPECT_EQ(occurrences(text, "showpage\n"), 2u);
  // The first page falls back to hidden lines and the second follows "f", so the file is the
  // hidden file plus the direct one without its prolog.
  EXPECT_EQ(text, hidden.psout() + direct.psout().substr(prolog.size()));
  EXPECT_EQ(text.substr(text.size() - 12), " n showpage\n");
}

TEST(DrawingCommands, ViewsWithoutADirectionLetTheSessionGoOn) {
  struct Case {
    const char* name;
    // Alters the map before it is written, so the session meets the bad view through its normal
    // loading.
    void (*place)(MapFixture&);
  } cases[] = {
      {"eye straight above the target", [](MapFixture& m) { m.coef[18] = m.coef[16], m.coef[19] = m.coef[17]; }},
      {"an infinite eye height", [](MapFixture& m) { m.coef[20] = std::numeric_limits<double>::infinity(); }},
      {"a NaN eye longitude", [](MapFixture& m) { m.coef[18] = std::numeric_limits<double>::quiet_NaN(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapFixture map = flat_map(12, 12);
    c.place(map);
    DrawRun r({"v", "f", "ps", "v", "sh"}, map);
    EXPECT_EQ(r.status, 0);
    // The page is still completed, with a colour set but no line drawn.
    EXPECT_EQ(r.psout(), prolog + ".5 .5 .5 c\nshowpage\n");
    EXPECT_EQ(occurrences(r.console.output, std::string(80, ' ')), 4u);
    // A drawing on the display ends without a prompt, so the closing "sh" is what shows that the
    // session still takes commands.
    EXPECT_EQ(r.tail(16), "enter a command:");
    for (std::uint8_t p : r.session.display.pixels) ASSERT_EQ(p, 0);
  }
}
