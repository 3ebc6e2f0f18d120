// Bad input of every kind, end to end: what the user sees, the exit status,
// and what becomes of psout. Nothing here may crash, hang or lose a page.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "support/map_fixture.h"
#include "support/psout_check.h"
#include "support/session_runner.h"

namespace {
const std::string old_psout = "pages of an earlier run";

// What a row leaves in psout: the earlier run's pages (not yet opened), an
// emptied file, one whole page per "ps" typed, or no file at all.
enum class Psout { untouched, emptied, pages, absent };

struct BadInput {
  const char* name;
  std::string map;                 // bytes of the file "map" in the folder
  std::string trails;              // bytes of the file "trails"
  std::vector<std::string> typed;  // the typed lines; the input ends after them
  int status;
  std::string shows;               // console text that must appear
  std::string last;                // the last console text
  Psout psout;
};

std::string ends_with(const std::string& text, std::size_t n) {
  return text.substr(text.size() - std::min(n, text.size()));
}

void run_rows(const std::vector<BadInput>& rows, void (*prepare)(const ScratchFolder&)) {
  for (const BadInput& row : rows) {
    SCOPED_TRACE(row.name);
    SessionRun r;
    r.folder.write("map", row.map);
    r.folder.write("trails", row.trails);
    r.folder.write("psout", old_psout);
    mkdir(r.folder.file("adir").c_str(), 0755);
    if (prepare) prepare(r.folder);
    r.run(row.typed);
    EXPECT_EQ(r.status, row.status);
    EXPECT_NE(r.console.output.find(row.shows), std::string::npos) << ends_with(r.console.output, 200);
    EXPECT_EQ(ends_with(r.console.output, row.last.size()), row.last);
    if (row.psout == Psout::absent) {
      EXPECT_FALSE(r.folder.exists("psout"));
    } else if (row.psout == Psout::pages) {
      EXPECT_EQ(psout_problem(r.psout()), "");
      EXPECT_EQ(psout_page_count(r.psout()), std::count(row.typed.begin(), row.typed.end(), "ps"));
    } else {
      EXPECT_EQ(r.psout(), row.psout == Psout::untouched ? old_psout : "");
    }
  }
}

const std::string fatal_wait = "press enter to exit";
const std::string prompt = "enter a command:";

std::string good_map() { return flat_map(5, 4).bytes(); }
}  // namespace

TEST(BadInput, FilesLinesAndEndsOfInput) {
  MapFixture big = flat_map(2, 2);
  big.x_last = big.y_last = 400 * 30;
  const std::string header = good_map().substr(0, 100);
  const std::string long_name(10000, 'n');
  std::string garbage;
  for (int c = 255; c > 0; --c)
    if (c != '\n') garbage.push_back(static_cast<char>(c));
  const std::string null_first = std::string("\0sh", 3);
  // 400 x 400 posts leave room for 96,588 store words behind the grid.
  MapFixture big_grid = flat_map(400, 400);
  MapFixture empty_grid = flat_map(5, 4);
  empty_grid.x_last = empty_grid.x_first - 45;
  empty_grid.posts.clear();
  // Differences from the origin beyond the 32-bit range wrap.
  MapFixture far_origin = flat_map(2, 2);
  far_origin.x_first = 2013265920;
  far_origin.x_last = far_origin.x_first + 30;
  far_origin.x_origin = -864092160;
  // 65,536 rows are 0 as a 16-bit count, under a map area of 196,605 units.
  MapFixture rows_wrap_to_zero = flat_map(1, 1);
  rows_wrap_to_zero.y_last = 30 * 65535;
  rows_wrap_to_zero.posts.clear();
  std::string many_points = "1 14\n";
  for (int n = 0; n < 33000; ++n) many_points += "-50000 50000\n";
  many_points += "2 3\n";

  const std::vector<BadInput> rows = {
      {"missing map file", good_map(), "", {"nothere"}, 1, "name:can't open nothere\n", "", Psout::untouched},
      {"directory as map file", good_map(), "", {"adir"}, 1, "name:can't open adir\n", "", Psout::untouched},
      {"10,000-character map name", good_map(), "", {long_name}, 1, "name:can't open " + long_name + "\n", "",
       Psout::untouched},
      {"binary garbage as map name", good_map(), "", {garbage}, 1, "name:can't open " + garbage + "\n", "",
       Psout::untouched},
      {"map name with a null byte", good_map(), "", {std::string("map\0x", 5)}, 1, "name:can't open map\n", "",
       Psout::untouched},
      {"empty map file", "", "", {"map", ""}, 4,
       "nx=1   ny=1\nreading map data file map\n\n i k ny 0 0 1\n\nerror # 4, " + fatal_wait, "",
       Psout::emptied},
      {"header cut at byte 100", header, "", {"map", ""}, 4,
       "nx=5   ny=4\nreading map data file map\n\n i k ny 0 0 4\n\nerror # 4, " + fatal_wait, "",
       Psout::emptied},
      {"grid cut inside the last record", good_map().substr(0, good_map().size() - 5), "", {"map", ""}, 4,
       "reading map data file map\n\n i k ny 4 1 4\n\nerror # 4, " + fatal_wait, "", Psout::emptied},
      // The input ends in the wait of each fatal error.
      {"401 x 401 grid", big.bytes(), "", {"map", ""}, 2,
       "nx=401   ny=401\nny YD 401 400\nerror # 2, " + fatal_wait, "", Psout::emptied},
      {"empty grid drawn and printed", empty_grid.bytes(), "", {"map", "", "v", "f", "ps", "sh"}, 0,
       "nx=0   ny=4\nreading map data file map\n", prompt, Psout::pages},
      {"grid 2,877,358,080 map units from its origin", far_origin.bytes(), "",
       {"map", "", "v", "ps", "f", "ps", "sh"}, 0, "nx=2   ny=2\n", prompt, Psout::pages},
      {"missing trail file", good_map(), "", {"map", "nothere", "q"}, 0,
       "name:can't open nothere, no trails will be shown.\nnx=5", prompt, Psout::emptied},
      {"10,000-character trail name", good_map(), "", {"map", long_name, "sh"}, 0,
       "name:can't open " + long_name + ", no trails will be shown.\n", prompt, Psout::emptied},
      {"10,000-character command line", good_map(), "", {"map", "", std::string(10000, 'x'), "sh"}, 0,
       prompt + "ERROR, try again\n", prompt, Psout::emptied},
      {"binary garbage typed at the prompt", good_map(), "", {"map", "", garbage, null_first, "sh"}, 0,
       prompt + "ERROR, try again\nsouth", prompt, Psout::emptied},
      // Damaged trail files switch trails off; the session goes on.
      {"empty trail file", good_map(), "", {"map", "trails", "sh"}, 0,
       "reading trail data file \nerror3 trail file bad" "error1  kk=0\nsouth", prompt, Psout::emptied},
      {"trail file of binary garbage", good_map(), garbage, {"map", "trails", "sh"}, 0,
       "reading trail data file \nerror3 trail file bad" "error1  kk=0\nsouth", prompt, Psout::emptied},
      {"trail file of digits only", good_map(), std::string(5000, '7'), {"map", "trails", "sh"}, 0,
       "reading trail data file \nerror1  kk=", prompt, Psout::emptied},
      {"trail start other than 1 or 3", good_map(), "1 14 2 7 3", {"map", "trails", "sh"}, 0,
       "reading trail data file \nerror1  kk=7\nsouth", prompt, Psout::emptied},
      {"trail file ends inside a pair", good_map(), "1 14 -500", {"map", "trails", "sh"}, 0,
       "reading trail data file \nerror3 trail file badsouth", prompt, Psout::emptied},
      {"trail file without its end number", good_map(), "1 14 -500 500 2", {"map", "trails", "sh"}, 0,
       "error3 trail file bad" "error1  kk=0\nsouth", prompt, Psout::emptied},
      {"numbers beyond 32 bits", good_map(), "1 14 99999999999 -99999999999 2 3", {"map", "trails", "sh"},
       0, "reading trail data file \nsouth", prompt, Psout::emptied},
      {"trail point over a grid of no rows", rows_wrap_to_zero.bytes(), "1 14 0 500 2 3",
       {"map", "trails", "v", "sh"}, 0, "nx=1   ny=0\nreading map data file map\nreading trail data file \nsouth",
       prompt, Psout::emptied},
      {"trail colour 16 found by the drawing", good_map(), "1 16 -500 500 -900 700 2 3",
       {"map", "trails", "v", "ps", "f", "ps", "sh"}, 0, "There is an error in the trails file\n", prompt,
       Psout::pages},
      {"trails that overflow the store", big_grid.bytes(), many_points, {"map", "trails", "sh"}, 0,
       "trail data file too large, no trails will be shown.\nsouth", prompt, Psout::emptied},
      {"input ends after a drawing", good_map(), "", {"map", "", "v"}, 0, "", "", Psout::emptied},
      {"input ends at the trail prompt", good_map(), "", {"map"}, 0, "", "give trail data file name:",
       Psout::emptied},
  };
  run_rows(rows, nullptr);
}

// A file the permissions keep closed. Run as root, the permissions do not
// bind, and the rows are skipped.
TEST(BadInput, FilesThePermissionsKeepClosed) {
  {
    ScratchFolder probe;
    probe.write("locked", "x");
    chmod(probe.file("locked").c_str(), 0);
    if (std::FILE* f = std::fopen(probe.file("locked").c_str(), "rb")) {
      std::fclose(f);
      GTEST_SKIP() << "permissions do not keep files closed for this user";
    }
  }
  run_rows({{"unreadable map file", good_map(), "", {"locked"}, 1, "name:can't open locked\n", "",
             Psout::untouched}},
           [](const ScratchFolder& folder) {
             folder.write("locked", good_map());
             chmod(folder.file("locked").c_str(), 0);
           });
  run_rows({{"psout to be made in a read-only folder", good_map(), "", {"map", ""}, 1, "name:can't open psout\n",
             "", Psout::absent}},
           [](const ScratchFolder& folder) {
             std::remove(folder.file("psout").c_str());
             chmod(folder.path.c_str(), 0555);
           });
}
