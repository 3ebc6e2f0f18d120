// Pages that cannot be written: every write of a page and its flush are
// checked, a failure is reported in one line and the session goes on, and
// psout keeps exactly the pages that were written whole.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "support/fuzz_entries.h"
#include "support/psout_check.h"
#include "support/session_runner.h"
#include "support/text_count.h"

namespace {
const std::string cannot_write = "can't write psout\n";

// Runs an action just before the session reads the line with a given index.
struct HookedConsole : ScriptConsole {
  std::function<void(std::size_t)> before_line;
  bool read_line(std::string& line) override {
    if (before_line) before_line(next);
    return ScriptConsole::read_line(line);
  }
};

struct HookedRun {
  ScratchFolder folder;
  HookedConsole console;
  Session session;
  int status = -1;
  void run(const std::vector<std::string>& lines) {
    folder.write("map", fuzz_fixed_map());
    folder.write("trails", fuzz_fixed_trails());
    console.lines = lines;
    session.folder = folder.path;
    status = run_session(session, console);
    session.ps_file.reset();  // flushed and closed, as at the end of the process
  }
};

// The pages of a session that writes every one of them: two of the same view.
std::string two_whole_pages() {
  HookedRun whole;
  whole.run({"map", "trails", "v", "ps", "ps", "q"});
  EXPECT_EQ(whole.status, 0);
  return whole.folder.read("psout");
}

// Runs the three-page session with a file size limit set just before typed
// line `at` (its size computed then) and lifted before the next line; writes
// past the limit fail instead of raising SIGXFSZ.
void run_with_size_limit(HookedRun& r, std::size_t at, const std::function<rlim_t()>& size_then) {
  rlimit normal;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &normal), 0);
  const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
  r.console.before_line = [&](std::size_t line) {
    rlimit limit = normal;
    if (line == at) limit.rlim_cur = size_then();
    if (line == at || line == at + 1) {
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
  };
  r.run({"map", "trails", "v", "ps", "ps", "ps", "q"});
  r.console.before_line = nullptr;  // it refers to this call's values
  setrlimit(RLIMIT_FSIZE, &normal);
  std::signal(SIGXFSZ, ignored);
}
}  // namespace

TEST(PsoutWrites, FullDeviceLosesEveryPageAndSaysSo) {
  HookedRun r;
  ASSERT_EQ(symlink("/dev/full", r.folder.file("psout").c_str()), 0);
  r.run({"map", "trails", "v", "ps", "f", "ps", "q"});
  EXPECT_EQ(r.status, 0);
  // Once per page, each time followed by the status block: the session goes on.
  EXPECT_EQ(occurrences(r.console.output, cannot_write), 2u);
  EXPECT_EQ(occurrences(r.console.output, cannot_write + "southwest corner"), 2u);
  EXPECT_EQ(r.console.next, r.console.lines.size());
}

TEST(PsoutWrites, DiskFullInsideAPageKeepsTheWholePages) {
  const std::string expected = two_whole_pages();
  ASSERT_EQ(psout_page_count(expected), 2);
  // Three pages, of which the second meets a file size limit 200 bytes past
  // the first page: it is cut off, and the third is written once the limit
  // is lifted again.
  HookedRun r;
  run_with_size_limit(r, 4, [&] { return std::filesystem::file_size(r.folder.file("psout")) + 200; });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(occurrences(r.console.output, cannot_write), 1u);
  EXPECT_EQ(r.folder.read("psout"), expected);
  EXPECT_EQ(ghostscript_problem(r.folder.file("psout")), "");
}

TEST(PsoutWrites, FirstPageLostWithItsPrologLeavesItToTheNext) {
  const std::string expected = two_whole_pages();
  // The first page meets a file size limit inside the prolog; the limit is
  // lifted before the next two pages, which must come out as a whole run's.
  HookedRun r;
  run_with_size_limit(r, 3, [] { return rlim_t{40}; });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(occurrences(r.console.output, cannot_write), 1u);
  EXPECT_EQ(r.folder.read("psout"), expected);
  EXPECT_EQ(ghostscript_problem(r.folder.file("psout")), "");
}

TEST(PsoutWrites, PathOfMoreThan32767LinesIsStillStroked) {
  // One polyline with no move between its lines: its count of pending lines
  // must keep saying that a stroke is due, at the next move and at the end
  // of the page, however long it gets.
  ScratchFolder folder;
  File psout(std::fopen(folder.file("psout").c_str(), "w"));
  ASSERT_TRUE(psout);
  PlotDevice plot;
  plot.page.file = psout.get();
  plot.target = PlotTarget::postscript;
  plot.page.scale = 1;
  plot_move(plot, 0, 0);
  for (int n = 0; n < 40000; ++n) plot_line(plot, static_cast<i16>(n % 2), 1);
  EXPECT_GT(plot.page.pending_segments, 100);
  plot_move(plot, 5, 5);
  psout.reset();
  const std::string text = folder.read("psout");
  const std::string end = "1.00 1.00 l\n n\n5.00 5.00 m\n";
  ASSERT_GT(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
}
