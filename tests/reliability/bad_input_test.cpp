// Bad input of every kind, end to end: what the user sees, the exit status,
// what becomes of psout, and that every other file that was there before is
// as it was. Nothing here may crash, hang or lose a page.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "output/geotiff_writer.h"
#include "drivers/command_line.h"
#include "support/fuzz_entries.h"
#include "support/large_map_fixture.h"
#include "support/limited_run.h"
#include "support/map_fixture.h"
#include "support/psout_check.h"
#include "support/session_runner.h"
#include "support/text_count.h"

namespace {
const std::string old_psout = "pages of an earlier run";

// What a row leaves in psout: as it was before the run (not yet opened), an
// emptied file, one whole page per "ps" typed, the first page alone, no file
// at all, or another file that the row's own check looks at.
enum class Psout { untouched, emptied, pages, first_page, absent, other };

// How a row runs: a session in this process; the built viewer with its
// input and output redirected to files; or the built viewer on a terminal
// of 2 columns and 1 row, where the line editor reads past its buffers.
enum class Runner { session, program, tiny_terminal };

using FolderStep = void (*)(const ScratchFolder&);

// What a row needs beyond its files and lines.
struct Setup {
  bool (*before)(const ScratchFolder&) = nullptr;  // more files, links and modes; false: not possible here
  FolderStep meanwhile = nullptr;                  // done just before typed line meanwhile_at is read
  std::size_t meanwhile_at = 0;
  void (*after)(const ScratchFolder&, const std::string& console) = nullptr;  // the row's own checks
  Runner runner = Runner::session;
  rlim_t file_size_limit = RLIM_INFINITY;  // bytes, for the built viewer
  std::vector<std::string> arguments;      // the built viewer's command line
  std::string errors;                      // what the built viewer writes to standard error
  bool changes_map = false;                // the row's own steps change "map", which is not compared
};

Setup before(bool (*step)(const ScratchFolder&)) {
  Setup setup;
  setup.before = step;
  return setup;
}

Setup program(Runner runner, rlim_t file_size_limit = RLIM_INFINITY) {
  Setup setup;
  setup.runner = runner;
  setup.file_size_limit = file_size_limit;
  return setup;
}

Setup command_line(std::vector<std::string> arguments, std::string errors,
                   void (*after)(const ScratchFolder&, const std::string&)) {
  Setup setup = program(Runner::program);
  setup.arguments = std::move(arguments);
  setup.errors = std::move(errors);
  setup.after = after;
  return setup;
}

Setup meanwhile(std::size_t at, FolderStep step, void (*after)(const ScratchFolder&, const std::string&)) {
  Setup setup;
  setup.meanwhile_at = at;
  setup.meanwhile = step;
  setup.after = after;
  return setup;
}

// The map file changed by another program just before typed line `at`.
Setup map_changed(std::size_t at, FolderStep step, void (*after)(const ScratchFolder&, const std::string&) = nullptr) {
  Setup setup = meanwhile(at, step, after);
  setup.changes_map = true;
  return setup;
}

struct BadInput {
  const char* name;
  std::string map;                 // bytes of the file "map" in the folder
  std::string trails;              // bytes of the file "trails"
  std::vector<std::string> typed;  // the typed lines; the input ends after them
  int status;
  std::string shows;               // console text that must appear
  std::string last;                // the last console text
  Psout psout;
  Setup setup = {};
};

std::string ends_with(const std::string& text, std::size_t n) {
  return text.substr(text.size() - std::min(n, text.size()));
}

// Everything in a folder, each entry as a short string: its kind and, for a
// file, its bytes; for a link, where it points. FIFOs are never opened.
std::map<std::string, std::string> folder_entries(const ScratchFolder& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(folder.path, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    const std::string name = it->path().lexically_relative(folder.path).string();  // links not followed
    const fs::file_status status = it->symlink_status();
    if (fs::is_symlink(status)) entries[name] = "link to " + fs::read_symlink(it->path()).string();
    else if (fs::is_regular_file(status)) entries[name] = "file " + folder.read(name);
    else if (fs::is_fifo(status)) entries[name] = "fifo";
    else entries[name] = "other";
  }
  return entries;
}

// Every entry there before the run is as it was, but psout, and the file it
// leads to, when the session was to write to them.
void expect_unchanged(const ScratchFolder& folder, const std::map<std::string, std::string>& before,
                      bool psout_written) {
  struct stat psout_file;
  const bool psout_exists = stat(folder.file("psout").c_str(), &psout_file) == 0;
  const std::map<std::string, std::string> now = folder_entries(folder);
  for (const auto& [name, entry] : before) {
    struct stat file;
    const bool is_psout = name == "psout" || (psout_exists && stat(folder.file(name).c_str(), &file) == 0 &&
                                              file.st_dev == psout_file.st_dev && file.st_ino == psout_file.st_ino);
    if (psout_written && is_psout) continue;
    const auto it = now.find(name);
    EXPECT_TRUE(it != now.end() && it->second == entry) << name << " changed or went";
  }
}

// A row that hangs ends the test program, naming the row, instead of
// holding up the whole run.
const char* running_row = "";
void watchdog_bites(int) {
  const char text[] = "bad-input row hung: ";
  ssize_t ignored = write(STDERR_FILENO, text, sizeof text - 1);
  ignored = write(STDERR_FILENO, running_row, std::strlen(running_row));
  static_cast<void>(ignored);
  _exit(1);
}

struct Outcome {
  int status = -1;
  std::string console;
};

Outcome run_in_session(const BadInput& row, const ScratchFolder& folder) {
  ScriptConsole console;
  Session session;
  console.lines = row.typed;
  console.before_line = [&](std::size_t at) {
    if (row.setup.meanwhile && at == row.setup.meanwhile_at) row.setup.meanwhile(folder);
  };
  session.folder = folder.path;
  Outcome outcome;
  outcome.status = run_session(session, console);
  session.ps_file.reset();  // flushed and closed, as at the end of the process
  outcome.console = console.output;
  return outcome;
}

// Who runs the rows: this user, or (when the tests run as root) a user
// without privileges, who owns the row's files and folder.
enum class User { this_one, unprivileged };

Outcome run_as_program(const BadInput& row, const ScratchFolder& folder, bool unprivileged) {
  LimitedRun run;
  run.folder = folder.path;
  for (const std::string& line : row.typed) run.typed += line + "\n";
  run.file_size_limit = row.setup.file_size_limit;
  run.arguments = row.setup.arguments;
  run.unprivileged = unprivileged;
  if (row.setup.runner == Runner::tiny_terminal) run.terminal_columns = 2, run.terminal_rows = 1;
  run.run();
  EXPECT_EQ(run.errors, row.setup.errors);
  return {run.status, run.output};
}

void give_to_unprivileged_user(const ScratchFolder& folder) {
  namespace fs = std::filesystem;
  ASSERT_EQ(lchown(folder.path.c_str(), unprivileged_user, unprivileged_user), 0);
  for (const auto& entry : fs::recursive_directory_iterator(folder.path))
    ASSERT_EQ(lchown(entry.path().c_str(), unprivileged_user, unprivileged_user), 0);
}

void run_rows(const std::vector<BadInput>& rows, User user = User::this_one) {
  const bool switch_user = user == User::unprivileged && geteuid() == 0;
  const auto earlier_watchdog = std::signal(SIGALRM, watchdog_bites);
  for (const BadInput& row : rows) {
    SCOPED_TRACE(row.name);
    running_row = row.name;
    ScratchFolder folder;
    folder.write("map", row.map);
    folder.write("trails", row.trails);
    folder.write("psout", old_psout);
    mkdir(folder.file("adir").c_str(), 0755);
    if (switch_user) give_to_unprivileged_user(folder);
    if (row.setup.before && !row.setup.before(folder)) {
      std::printf("[ SKIPPED  ] %s: cannot be set up for this user\n", row.name);
      continue;
    }
    std::map<std::string, std::string> entries = folder_entries(folder);
    if (row.setup.changes_map) entries.erase("map");
    alarm(120);
    const bool in_session = row.setup.runner == Runner::session && !switch_user;
    const Outcome r = in_session ? run_in_session(row, folder) : run_as_program(row, folder, switch_user);
    alarm(0);
    chmod(folder.path.c_str(), 0700);  // readable again, whatever the row did to it
    EXPECT_EQ(r.status, row.status);
    EXPECT_NE(r.console.find(row.shows), std::string::npos) << ends_with(r.console, 200);
    EXPECT_EQ(ends_with(r.console, row.last.size()), row.last);
    // Read only where the row says it is a file: a FIFO would wait for a writer.
    const bool written = row.psout == Psout::emptied || row.psout == Psout::pages || row.psout == Psout::first_page;
    const std::string psout = written ? folder.read("psout") : "";
    if (row.psout == Psout::absent) {
      EXPECT_FALSE(folder.exists("psout"));
    } else if (row.psout == Psout::pages || row.psout == Psout::first_page) {
      const auto pages = row.psout == Psout::first_page ? 1 : std::count(row.typed.begin(), row.typed.end(), "ps");
      EXPECT_EQ(psout_problem(psout), "");
      EXPECT_EQ(psout_page_count(psout), pages);
    } else if (row.psout == Psout::emptied) {
      EXPECT_EQ(psout, "");
    }
    expect_unchanged(folder, entries, row.psout != Psout::untouched);
    if (row.setup.after) row.setup.after(folder, r.console);
  }
  std::signal(SIGALRM, earlier_watchdog);
}

const std::string fatal_wait = "press enter to exit";
const std::string prompt = "enter a command:";

std::string good_map() { return flat_map(5, 4).bytes(); }

// A large map of 3 x 2 posts with one field changed.
template <class Change>
std::string large_map(Change change) {
  LargeMapFixture map;
  change(map);
  return map.bytes();
}

// A raster of one pixel as "wv" writes them, under the name in the folder.
bool write_own_raster(const ScratchFolder& f, const std::string& name) {
  std::string error;
  return write_geotiff(f.file(name), 1, 1, {1}, {32616, 0, 0, 30}, error);
}

// A folder name of 74 characters: "wv " and it and "/vis" fill the 81
// characters of the command buffer, which holds "NAME/vis" of "NAME/vis.tif".
const std::string long_folder(74, 'd');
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

  const std::string sound_large = LargeMapFixture{}.bytes();
  // Of 100 x 100 posts, five pages of them: the drawing reads past the
  // first page of the file.
  const std::string hills_large =
      large_map_of(100, 100, [](std::uint32_t i, std::uint32_t k) {
        return static_cast<std::int16_t>(200 + (i * 37 + k * 11) % 300);
      }).bytes();
  static const FolderStep cut_large_to_header = [](const ScratchFolder& f) { truncate(f.file("map").c_str(), 56); };
  const std::string large_says = "name:large map 'map' ";
  const std::vector<BadInput> rows = {
      // A large map is checked whole before psout is opened.
      {"large map cut in its header", sound_large.substr(0, 30), "", {"map", ""}, 1,
       large_says + "is truncated: 30 bytes, shorter than its header of 56\n", "", Psout::untouched},
      {"large map cut in its first bytes", sound_large.substr(0, 5), "", {"map", ""}, 1,
       large_says + "is truncated: 5 bytes, shorter than its header of 56\n", "", Psout::untouched},
      {"large map cut in its posts", sound_large.substr(0, sound_large.size() - 3), "", {"map", ""}, 1,
       large_says + "is truncated: 65 bytes, where its header and its 3 x 2 posts take 68\n", "", Psout::untouched},
      {"large map longer than its sizes", sound_large + "xy", "", {"map", ""}, 1,
       large_says + "is too long: 70 bytes, where its header and its 3 x 2 posts take 68\n", "", Psout::untouched},
      {"large map of 16,385 columns", large_map([](LargeMapFixture& m) { m.columns = 16385; }), "", {"map", ""},
       1, large_says + "has 16,385 columns of posts: 2 to 16,384 allowed\n", "", Psout::untouched},
      {"large map with posts 0 m apart", large_map([](LargeMapFixture& m) { m.spacing_m = 0; }), "", {"map", ""},
       1, large_says + "has a post spacing of 0 m: 1 to 1,000 m allowed\n", "", Psout::untouched},
      {"large map with posts -30 m apart", large_map([](LargeMapFixture& m) { m.spacing_m = -30; }), "",
       {"map", ""}, 1, large_says + "has a post spacing of -30 m: 1 to 1,000 m allowed\n", "", Psout::untouched},
      {"large map in zone 0", large_map([](LargeMapFixture& m) { m.zone = 0; }), "", {"map", ""}, 1,
       large_says + "is in UTM zone 0: 1 to 60 allowed\n", "", Psout::untouched},
      {"large map in zone 61", large_map([](LargeMapFixture& m) { m.zone = 61; }), "", {"map", ""}, 1,
       large_says + "is in UTM zone 61: 1 to 60 allowed\n", "", Psout::untouched},
      {"large map across the antimeridian", large_map([](LargeMapFixture& m) {
         m.zone = 60;
         m.west_easting = 829500;
         m.spacing_m = 1000;
         m.south_northing = 1000000;
       }),
       "", {"map", ""}, 1,
       large_says + "reaches across the antimeridian: its corners lie at longitudes 179.9968 to 180.0150 degrees "
                    "east; a large map lies on one side of 180 degrees\n",
       "", Psout::untouched},
      {"sound large map drawn, printed and mapped", sound_large, "", {"map", "", "v", "f", "ps", "map", "sh"}, 0,
       "nx=3   ny=2\nreading large map map\n", prompt, Psout::pages},
      // A large map that another program cuts short after it was checked:
      // said, status 1, no page of what is no longer the map; the posts past
      // the new end, on pages the mapping no longer has, end nothing.
      {"large map cut short before the trail name", hills_large, "", {"map", "", "sh"}, 1,
       large_says + "was shortened while open: 56 bytes, where its header and its 100 x 100 posts take 20,056\n",
       "", Psout::untouched, map_changed(1, cut_large_to_header)},
      {"large map cut short before a drawing", hills_large, "", {"map", "", "v", "ps", "v", "ps", "sh"}, 1,
       "large map 'map' was shortened while open: 56 bytes, where its header and its 100 x 100 posts take 20,056\n",
       "", Psout::first_page, map_changed(4, cut_large_to_header)},
      {"large map cut short before its visibility is written", hills_large, "", {"map", "", "wv seen.tif", "sh"}, 1,
       "large map 'map' was shortened while open: 56 bytes", "", Psout::emptied,
       map_changed(2, cut_large_to_header,
                 [](const ScratchFolder& f, const std::string&) { EXPECT_FALSE(f.exists("seen.tif")); })},
      // Where the series has no grid position (a quarter of the globe or
      // more from the zone's meridian), a place is refused: an eye there
      // would stand nowhere, and every move from it too.
      {"large map's eye sent to the far side of the globe", sound_large, "",
       {"map", "", "svla 0", "svlo -99", "mvf 100", "svla 91", "stlo 81", "v", "sh"}, 0,
       "that place is on the far side of the globe from the map's UTM zone 32; the viewpoint stays where it was\n",
       prompt, Psout::emptied, meanwhile(0, nullptr, [](const ScratchFolder&, const std::string& console) {
         EXPECT_EQ(occurrences(console, "the viewpoint stays where it was"), 2u);
         EXPECT_NE(console.find("the target stays where it was"), std::string::npos);
         EXPECT_EQ(console.find("nan"), std::string::npos) << ends_with(console, 300);
       })},
      {"large map grown after it was checked", hills_large, "", {"map", "", "v", "ps", "wv seen.tif", "sh"}, 0,
       "seen.tif: ", prompt, Psout::pages,
       map_changed(2, [](const ScratchFolder& f) { truncate(f.file("map").c_str(), 1 << 20); })},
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
      // The map data file is never emptied as psout, under any name.
      {"psout typed as the map name", good_map(), "", {"psout"}, 1, "name:can't open psout\n", "",
       Psout::untouched},
      {"psout a hard link to the map", good_map(), "", {"map"}, 1, "name:can't open psout\n", "", Psout::untouched,
       before([](const ScratchFolder& f) { return unlink(f.file("psout").c_str()) == 0 && link(f.file("map").c_str(), f.file("psout").c_str()) == 0; })},
      {"psout a symbolic link to the map", good_map(), "", {"map"}, 1, "name:can't open psout\n", "",
       Psout::untouched,
       before([](const ScratchFolder& f) { return unlink(f.file("psout").c_str()) == 0 && symlink("map", f.file("psout").c_str()) == 0; })},
      // Nor the trail data file: psout is emptied only once it is known.
      {"psout typed as the trail name", good_map(), "1 12 0 0 100 100 2 3", {"map", "psout"}, 1,
       "name:can't open psout\n", "", Psout::untouched},
      {"psout a hard link to the trail file", good_map(), "1 12 0 0 100 100 2 3", {"map", "trails"}, 1,
       "name:can't open psout\n", "", Psout::untouched,
       before([](const ScratchFolder& f) { return unlink(f.file("psout").c_str()) == 0 && link(f.file("trails").c_str(), f.file("psout").c_str()) == 0; })},
      {"psout a link to a file in another folder", good_map(), "", {"map", "", "v", "ps", "sh"}, 0, "south", prompt,
       Psout::pages, before([](const ScratchFolder& f) {
         mkdir(f.file("elsewhere").c_str(), 0755);
         f.write("elsewhere/pages", old_psout);
         return unlink(f.file("psout").c_str()) == 0 && symlink("elsewhere/pages", f.file("psout").c_str()) == 0;
       })},
      // Only regular files are read; nothing waits for a partner that never comes.
      {"FIFO as map file", good_map(), "", {"fifo"}, 1, "name:can't open fifo\n", "", Psout::untouched,
       before([](const ScratchFolder& f) { return mkfifo(f.file("fifo").c_str(), 0644) == 0; })},
      {"device as map file", good_map(), "", {"/dev/zero"}, 1, "name:can't open /dev/zero\n", "", Psout::untouched},
      {"FIFO as trail file", good_map(), "", {"map", "fifo", "sh"}, 0,
       "name:can't open fifo, no trails will be shown.\n", prompt, Psout::emptied,
       before([](const ScratchFolder& f) { return mkfifo(f.file("fifo").c_str(), 0644) == 0; })},
      {"endless device as trail file", good_map(), "", {"map", "/dev/zero", "sh"}, 0,
       "name:can't open /dev/zero, no trails will be shown.\n", prompt, Psout::emptied},
      {"psout a FIFO without a reader", good_map(), "", {"map", ""}, 1, "name:can't open psout\n", "",
       Psout::untouched,
       before([](const ScratchFolder& f) { return unlink(f.file("psout").c_str()) == 0 && mkfifo(f.file("psout").c_str(), 0644) == 0; })},
      // psout taken away while the session runs: said once, and the session goes on.
      {"psout moved away during the session", good_map(), "", {"map", "", "v", "ps", "ps", "ps", "sh"}, 0,
       "psout was removed or replaced; pages are being lost\nsouth", prompt, Psout::absent,
       meanwhile(4, [](const ScratchFolder& f) { std::rename(f.file("psout").c_str(), f.file("moved").c_str()); },
                 [](const ScratchFolder& f, const std::string& console) {
                   EXPECT_EQ(occurrences(console, "psout was removed"), 1u);
                   // The pages went on into the open file, which the user still has.
                   EXPECT_EQ(psout_problem(f.read("moved")), "");
                   EXPECT_EQ(psout_page_count(f.read("moved")), 3);
                 })},
      {"psout replaced during the session", good_map(), "", {"map", "", "v", "ps", "ps", "ps", "sh"}, 0,
       "psout was removed or replaced; pages are being lost\nsouth", prompt, Psout::other,
       meanwhile(4,
                 [](const ScratchFolder& f) {
                   f.write("new", "another file");
                   std::rename(f.file("new").c_str(), f.file("psout").c_str());
                 },
                 [](const ScratchFolder& f, const std::string& console) {
                   EXPECT_EQ(occurrences(console, "psout was removed"), 1u);
                   EXPECT_EQ(f.read("psout"), "another file");
                 })},
      // File names of "wv" and "np" come from the whole line; a name that
      // cannot be the one meant is refused.
      {"wv name longer than the command buffer", good_map(), "", {"map", "", "wv " + long_folder + "/vis.tif", "sh"},
       0, long_folder + "/vis.tif: 100.0% of the map seen", prompt, Psout::emptied,
       before([](const ScratchFolder& f) {
         mkdir(f.file(long_folder).c_str(), 0755);
         f.write(long_folder + "/vis", "not to be replaced");
         return f.exists(long_folder + "/vis");
       })},
      {"np name longer than the command buffer", good_map(), "", {"map", "", "np " + long_folder + "/vis.txt", "sh"},
       0, "2 named points read from " + long_folder + "/vis.txt\n", prompt, Psout::emptied,
       before([](const ScratchFolder& f) {
         mkdir(f.file(long_folder).c_str(), 0755);
         f.write(long_folder + "/vis", "One\t120\t35\n");
         f.write(long_folder + "/vis.txt", "One\t120\t35\nTwo\t120.001\t35\n");
         return f.exists(long_folder + "/vis.txt");
       })},
      {"wv name cut by a null byte", good_map(), "", {"map", "", std::string("wv notes\0.tif", 14), "sh"}, 0,
       "wv: the file name holds a null byte; nothing written\n", prompt, Psout::emptied,
       before([](const ScratchFolder& f) { f.write("notes", "my notes"); return true; })},
      {"np name cut by a null byte", good_map(), "", {"map", "", std::string("np pts\0x", 9), "sh"}, 0,
       "np: the file name holds a null byte; no named points read\n", prompt, Psout::emptied,
       before([](const ScratchFolder& f) { f.write("pts", "One\t120\t35\n"); return true; })},
      {"wv name holding a newline", good_map(), "", {"map", "", "wv a\nb.tif", "sh"}, 0,
       "wv: the file name holds a newline; nothing written\n", prompt, Psout::emptied,
       meanwhile(0, [](const ScratchFolder&) {},
                 [](const ScratchFolder& f, const std::string&) { EXPECT_FALSE(f.exists("a\nb.tif")); })},
      {"np name holding a newline", good_map(), "", {"map", "", "np a\nb", "sh"}, 0,
       "np: the file name holds a newline; no named points read\n", prompt, Psout::emptied},
      // "wv" replaces only a raster of its own, or makes a new file.
      {"wv onto a FIFO", good_map(), "", {"map", "", "wv fifo", "sh"}, 0,
       "can't write fifo: it is not a regular file; give another name\n", prompt, Psout::emptied,
       before([](const ScratchFolder& f) { return mkfifo(f.file("fifo").c_str(), 0644) == 0; })},
      // A null device of the row's own: were the rule broken, a system one
      // would be replaced for everyone on the machine.
      {"wv onto a device", good_map(), "", {"map", "", "wv null", "sh"}, 0,
       "can't write null: it is not a regular file; give another name\n", prompt, Psout::emptied,
       before([](const ScratchFolder& f) { return mknod(f.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; })},
      {"wv onto a folder", good_map(), "", {"map", "", "wv adir", "sh"}, 0,
       "can't write adir: it is not a regular file; give another name\n", prompt, Psout::emptied},
      {"wv onto a symbolic link to its own raster", good_map(), "", {"map", "", "wv link.tif", "sh"}, 0,
       "can't write link.tif: it is a symbolic link; give another name\n", prompt, Psout::emptied,
       before([](const ScratchFolder& f) {
         return write_own_raster(f, "seen.tif") && symlink("seen.tif", f.file("link.tif").c_str()) == 0;
       })},
      {"wv onto a file not its own", good_map(), "", {"map", "", "wv notes.tif", "sh"}, 0,
       "can't write notes.tif: it is not a GeoTIFF written by this viewer; give another name\n", prompt,
       Psout::emptied, before([](const ScratchFolder& f) { f.write("notes.tif", std::string("II*\0my notes", 12)); return true; })},
      {"wv onto its own raster cut short", good_map(), "", {"map", "", "wv cut.tif", "sh"}, 0,
       "can't write cut.tif: it is not a GeoTIFF written by this viewer; give another name\n", prompt,
       Psout::emptied, before([](const ScratchFolder& f) {
         if (!write_own_raster(f, "cut.tif")) return false;
         const std::string bytes = f.read("cut.tif");
         f.write("cut.tif", bytes.substr(0, bytes.size() - 1));
         return true;
       })},
      {"wv onto its own raster made read-only", good_map(), "", {"map", "", "wv ro.tif", "sh"}, 0,
       "can't write ro.tif: it is read-only\n", prompt, Psout::emptied,
       before([](const ScratchFolder& f) { return write_own_raster(f, "ro.tif") && chmod(f.file("ro.tif").c_str(), 0444) == 0; })},
      {"wv onto the map", good_map(), "", {"map", "", "wv map", "sh"}, 0,
       "can't write map: the viewer is reading or writing it\n", prompt, Psout::emptied},
      {"wv replaces its own raster and an empty file", good_map(), "", {"map", "", "wv own.tif", "wv empty.tif", "sh"}, 0,
       "own.tif: 100.0% of the map seen, UTM zone ", prompt, Psout::emptied,
       meanwhile(2,
                 [](const ScratchFolder& f) {
                   write_own_raster(f, "own.tif");
                   f.write("empty.tif", "");
                 },
                 [](const ScratchFolder& f, const std::string& console) {
                   EXPECT_NE(console.find("empty.tif: 100.0% of the map seen"), std::string::npos);
                   for (const char* name : {"own.tif", "empty.tif"}) {
                     EXPECT_TRUE(is_written_geotiff(f.file(name))) << name;
                     EXPECT_GT(f.read(name).size(), 20u) << name;
                   }
                 })},
      // The skyline's commands: bad dates, offsets, coefficients and names
      // get their message, and no file the run holds is written over.
      {"sun on a day that does not exist", good_map(), "", {"map", "", "sun 2026-02-29", "sh"}, 0,
       prompt + "bad date 2026-02-29: give it as YYYY-MM-DD\nsouth", prompt, Psout::emptied},
      {"sun with the date in another form", good_map(), "", {"map", "", "sun 29/02/2024", "sh"}, 0,
       prompt + "bad date 29/02/2024: give it as YYYY-MM-DD\nsouth", prompt, Psout::emptied},
      {"sun in the year 99999", good_map(), "", {"map", "", "sun 99999-01-01", "sh"}, 0,
       prompt + "bad date 99999-01-01: give it as YYYY-MM-DD\nsouth", prompt, Psout::emptied},
      {"sun with an offset past 14 hours", good_map(), "", {"map", "", "sun 2026-01-01 14.5", "sh"}, 0,
       prompt + "bad offset 14.5: give the hours from UTC, -14 to 14\nsouth", prompt, Psout::emptied},
      {"sun with an offset that is no number", good_map(), "", {"map", "", "sun 2026-01-01 nan", "sh"}, 0,
       prompt + "bad offset nan: give the hours from UTC, -14 to 14\nsouth", prompt, Psout::emptied},
      {"sun with a word after the offset", good_map(), "", {"map", "", "sun 2026-01-01 1 2", "sh"}, 0,
       prompt + "ERROR, try again\nsouth", prompt, Psout::emptied},
      {"cr with a coefficient out of range", good_map(), "", {"map", "", "cr 1e9", "cr 99", "sh"}, 0,
       prompt + "ERROR, try again\nsouth", prompt, Psout::emptied},
      {"hz to a name of neither form", good_map(), "", {"map", "", "hz map", "sh"}, 0,
       prompt + "can't write map: give a name ending in .csv (a table) or in / (a Stellarium landscape folder)\n",
       prompt, Psout::emptied},
      {"hz to a link to the map", good_map(), "", {"map", "", "hz map.csv", "sh"}, 0,
       prompt + "can't write map.csv: it is a symbolic link; give another name\n", prompt, Psout::emptied,
       before([](const ScratchFolder& f) { return symlink("map", f.file("map.csv").c_str()) == 0; })},
      {"hz to a hard link to psout", good_map(), "", {"map", "", "v", "ps", "hz pages.csv", "sh"}, 0,
       prompt + "can't write pages.csv: the viewer is reading or writing it\n", prompt, Psout::pages,
       before([](const ScratchFolder& f) { return link(f.file("psout").c_str(), f.file("pages.csv").c_str()) == 0; })},
      {"hz into a folder whose list is the trail file", good_map(), "3", {"map", "trails", "hz land/", "sh"}, 0,
       prompt + "can't write land/horizon.txt: it is a symbolic link; give another name\n", prompt, Psout::emptied,
       before([](const ScratchFolder& f) {
         return mkdir(f.file("land").c_str(), 0755) == 0 && symlink("../trails", f.file("land/horizon.txt").c_str()) == 0;
       })},
      {"hz to a folder that is a file", good_map(), "", {"map", "", "hz trails/", "sh"}, 0,
       prompt + "can't write trails/: not a folder\n", prompt, Psout::emptied},
      {"hz, sun and pan with the eye off the map", good_map(), "", {"map", "", "hz a.csv", "hz b/", "sun 2026-01-01", "pan", "ps", "sh"},
       0, prompt + "the eye is off the map: no skyline to write\nsouth", prompt, Psout::pages,
       meanwhile(0, nullptr, [](const ScratchFolder& f, const std::string& console) {
         EXPECT_FALSE(f.exists("a.csv"));
         EXPECT_FALSE(f.exists("b"));
         EXPECT_NE(console.find("the eye is off the map: no skyline for the sun\n"), std::string::npos);
       })},
      {"pan on an empty grid", empty_grid.bytes(), "", {"map", "", "pan", "ps", "sh"}, 0, "", prompt, Psout::pages},
      {"hz to a FIFO's name", good_map(), "", {"map", "", "hz fifo/", "sh"}, 0,
       prompt + "can't write fifo/: not a folder\n", prompt, Psout::emptied,
       before([](const ScratchFolder& f) { return mkfifo(f.file("fifo").c_str(), 0644) == 0; })},
      // Lines of a command file written on another system.
      {"lines ending in a carriage return", good_map(), "3", {"map\r", "trails\r", "sh\r"}, 0,
       "reading map data file map\nreading trail data file \nsouth", prompt, Psout::emptied},
      {"one carriage return taken off, not two", good_map(), "", {"map\r\r"}, 1, "name:can't open map\r\n", "",
       Psout::untouched},
  };
  run_rows(rows);
}

// Rows that need the whole program: its signal dispositions, its reading of
// standard input, a terminal.
TEST(BadInput, TheBuiltViewerUnderLimitsAndOnATinyTerminal) {
  // Where psout stands after one page of hills and after two: a limit
  // between the two cuts the second page.
  const std::string hills = fuzz_fixed_map();
  const auto psout_size = [&](std::vector<std::string> typed) {
    SessionRun r;
    r.folder.write("map", hills);
    r.run(typed);
    return r.psout().size();
  };
  const std::size_t one_page = psout_size({"map", "", "v", "ps", "q"});
  const std::size_t two_pages = psout_size({"map", "", "v", "ps", "ps", "q"});
  ASSERT_GT(two_pages, one_page + 2);
  // Names of the map of 4,095 characters, the longest that can be opened,
  // and of 4,096 followed by more: cut there, it can open nothing.
  std::string longest_name;
  while (longest_name.size() < 4095 - 5) longest_name += "./";
  longest_name += "./map";
  const std::string cut_name = longest_name.substr(0, 4092) + "/map";
  const std::string fifty_megabytes(50u << 20, 'x');
  const std::vector<BadInput> rows = {
      {"psout meets a file-size limit at its second page", hills, "", {"map", "", "v", "ps", "ps", "sh"}, 0,
       "can't write psout\nsouth", prompt, Psout::first_page, program(Runner::program, (one_page + two_pages) / 2)},
      {"50 MB typed without a newline", good_map(), "", {"map", "", fifty_megabytes, "sh"}, 0,
       prompt + "ERROR, try again\nsouth", prompt, Psout::emptied, program(Runner::program)},
      {"4,095-character map name", good_map(), "", {longest_name, "", "sh"}, 0, "reading map data file", prompt,
       Psout::emptied, program(Runner::program)},
      {"map name cut at 4,096 characters", good_map(), "", {cut_name + "x"}, 1, "name:can't open " + cut_name + "\n",
       "", Psout::untouched, program(Runner::program)},
      {"terminal of 2 x 1 characters", good_map(), "", {"map", "", "v", "sh", "q"}, 0, prompt, "", Psout::emptied,
       program(Runner::tiny_terminal)},
      // An -e line is one command: shown as two, only the first would run.
      {"-e holding a newline", good_map(), "", {}, 2, "", "", Psout::untouched,
       command_line({"-e", "wv a\nb.tif", "map", ""},
                    "ridgeview: option -e takes one line; give each command its own -e\n" + std::string(usage_text),
                    [](const ScratchFolder& f, const std::string&) { EXPECT_FALSE(f.exists("a\nb.tif")); })},
  };
  run_rows(rows);
}

// Files the permissions keep closed, and links in a shared folder (world-
// writable and sticky, as the temporary folder is), where anyone may plant one. Run as an
// unprivileged user who owns the row's files: when the tests run as root, the
// built viewer is started as that user; otherwise the rows run as this user,
// and those that need another user's files are skipped.
TEST(BadInput, FilesThePermissionsKeepClosed) {
  if (geteuid() == 0 && !can_run_as_unprivileged_user()) GTEST_SKIP() << "cannot change to an unprivileged user";
  if (geteuid() != 0) {
    ScratchFolder probe;
    probe.write("locked", "x");
    chmod(probe.file("locked").c_str(), 0);
    if (std::FILE* f = std::fopen(probe.file("locked").c_str(), "rb")) {
      std::fclose(f);
      GTEST_SKIP() << "permissions do not keep files closed for this user";
    }
  }
  // The folder made shared and owned by root; false where that cannot be done.
  static const auto share = [](const ScratchFolder& f) {
    return chown(f.path.c_str(), 0, 0) == 0 && chmod(f.path.c_str(), 01777) == 0;
  };
  // psout made a link to a file "target" of the unprivileged user, the link owned by `owner`.
  static const auto link_psout = [](const ScratchFolder& f, uid_t owner) {
    f.write("target", old_psout);
    return unlink(f.file("psout").c_str()) == 0 && symlink("target", f.file("psout").c_str()) == 0 &&
           lchown(f.file("target").c_str(), unprivileged_user, unprivileged_user) == 0 &&
           lchown(f.file("psout").c_str(), owner, owner) == 0;
  };
  run_rows({{"unreadable map file", good_map(), "", {"locked"}, 1, "name:can't open locked\n", "", Psout::untouched,
             before([](const ScratchFolder& f) {
               f.write("locked", good_map());
               return chmod(f.file("locked").c_str(), 0) == 0;
             })},
            {"psout to be made in a read-only folder", good_map(), "", {"map", ""}, 1, "name:can't open psout\n", "",
             Psout::absent, before([](const ScratchFolder& f) {
               return unlink(f.file("psout").c_str()) == 0 && chmod(f.path.c_str(), 0555) == 0;
             })},
            {"psout a link another user planted in a shared folder", good_map(), "", {"map", ""}, 1,
             "name:can't open psout\n", "", Psout::untouched,
             before([](const ScratchFolder& f) { return share(f) && link_psout(f, other_user); })},
            {"psout the user's own link in a shared folder", good_map(), "", {"map", "", "v", "ps", "sh"}, 0, "south",
             prompt, Psout::pages,
             before([](const ScratchFolder& f) { return share(f) && link_psout(f, unprivileged_user); })},
            {"psout a link of the shared folder's owner", good_map(), "", {"map", "", "v", "ps", "sh"}, 0, "south",
             prompt, Psout::pages, before([](const ScratchFolder& f) { return share(f) && link_psout(f, 0); })}},
           User::unprivileged);
}

// A FIFO with a reader takes the pages as they are written.
TEST(BadInput, PsoutMayBeAFifoWithAReader) {
  SessionRun r;
  r.folder.write("map", good_map());
  ASSERT_EQ(mkfifo(r.folder.file("psout").c_str(), 0644), 0);
  // Opened without waiting for a writer; the page fits in the pipe's buffer.
  const int reader = open(r.folder.file("psout").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  r.run({"map", "", "v", "ps", "q"});
  r.session.ps_file.reset();
  std::string pages;
  char chunk[4096];
  for (ssize_t n; (n = read(reader, chunk, sizeof chunk)) > 0;) pages.append(chunk, static_cast<std::size_t>(n));
  close(reader);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(psout_problem(pages), "");
  EXPECT_EQ(psout_page_count(pages), 1);
}

// A typed line of 50 MB without a newline is read as it arrives: the viewer
// needs no more memory for it than for a short line. (Kept whole, the line
// alone would take 50 MB.) The line goes to a file piece by piece, so that
// the child starts without a copy of it.
TEST(BadInput, AnEndlessLineTakesNoMemory) {
  const auto resident_kb = [](std::size_t megabytes) {
    ScratchFolder folder;
    folder.write("map", good_map());
    {
      std::ofstream typed(folder.file("typed"), std::ios::binary);
      typed << "map\n\n";
      const std::string megabyte(1u << 20, 'x');
      for (std::size_t n = 0; n < megabytes; ++n) typed << megabyte;
      typed << "\nsh\nq\n";
    }
    LimitedRun run;
    run.folder = folder.path;
    run.input_file = folder.file("typed");
    run.run();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(occurrences(run.output, "ERROR, try again"), 1u);
    return run.max_resident_kb;
  };
  const long short_line = resident_kb(1);
  const long long_line = resident_kb(50);
  EXPECT_LT(long_line - short_line, 10 * 1024) << short_line << " KiB for 1 MB, " << long_line << " for 50 MB";
}

// Named-points files of any size are read line by line: a sparse file of
// 256 MB (one line of null bytes) and one of a million points cost the
// viewer no more memory than a small file, and say what they dropped.
TEST(BadInput, ANamedPointsFileOfAnySizeTakesNoMemory) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    const char* shows;
  } cases[] = {
      {"a small file", [](const std::string& path) { std::ofstream(path) << "Hut\t120\t35\n"; },
       "1 named points read from points\n"},
      {"256 MB of null bytes", [](const std::string& path) { std::ofstream{path}; truncate(path.c_str(), 256 << 20); },
       "points line 1: longer than 4096 characters; line skipped\n0 named points read from points\n"},
      {"a million points",
       [](const std::string& path) {
         std::ofstream points(path);
         for (int n = 0; n < 1000000; ++n) points << "Hut " << n << "\t120\t35\n";
       },
       "points line 10001: more than 10000 named points; the first 10000 are kept\n"
       "10000 named points read from points\n"},
  };
  long small = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    folder.write("map", good_map());
    c.make(folder.file("points"));
    LimitedRun run;
    run.folder = folder.path;
    run.typed = "map\n\nnp points\nq\n";
    run.run();
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find(c.shows), std::string::npos) << ends_with(run.output, 300);
    if (small == 0) small = run.max_resident_kb;
    EXPECT_LT(run.max_resident_kb - small, 10 * 1024) << small << " KiB for a small file, " << run.max_resident_kb;
  }
}
